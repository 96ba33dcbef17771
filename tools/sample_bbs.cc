/*
 * Turns a folder of readable tables and settings into the binary files and folders of a sample
 * board. MakeSampleBbs drives it: the readers first parse the settings, callers, history and
 * weekly gains into memory, and only then are folders made and records, snapshots and texts
 * written. The CSV readers share one path, from ReadLines through SplitCommas and Columns to
 * GetNumber. Failures travel up as false with a message in *error, which names the file and, for a
 * bad line, its number. The callers must be read before the weekly gains, because the gains are
 * checked against them.
 */
#include "tools/sample_bbs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>

#include "bbsdata/records.h"
#include "snapshot/snapshot_file.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

// Splits at each comma and trims the pieces; there is no quoting, so a field cannot contain a
// comma itself. Callers compare the number of fields with the header's, so empty fields have to be
// kept: "ANN,,3" gives three.
std::vector<std::string> SplitCommas(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(Trim(field));
  // getline reports no further field after a final comma, so "a,b," would come out as two fields;
  // the empty third one is added here to keep the count right.
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// One line of a sample text file with its number, for messages.
struct TextLine {
  int number = 0;
  std::string text;
};

// The meaningful lines of a file: CR LF or LF ends, blank lines and "#"
// comments left out. False when the file cannot be read.
bool ReadLines(const std::string& path, std::vector<TextLine>* lines,
               std::string* error) {
  // Binary mode hands over the same bytes on any platform; a CR before the LF is then taken off by
  // hand below.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Counted before blank lines and comments are skipped, so that the number in a message is the
    // one an editor shows.
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The untrimmed text is stored; the trimmed copy only decides whether the line counts.
    // SplitCommas and ReadSampleSettings trim the single values later.
    lines->push_back({number, text});
  }
  return true;
}

std::string Where(const std::string& path, int line) {
  return path + ":" + std::to_string(line) + ": ";
}

// A whole decimal number within [low, high].
bool ParseNumber(const std::string& text, long long low, long long high,
                 long long* value) {
  // from_chars takes no leading blanks and no plus sign, and stops at the first character that
  // does not fit. Comparing ptr with end therefore refuses "12x", where it stops at the x. *value
  // may already be overwritten when the range check fails, so it counts only after a true result.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && *value >= low && *value <= high;
}

// The columns of a CSV file by header name, checked against what the file
// must have.
class Columns {
 public:
  // Must succeed before Get is used. Columns may stand in any order, and extra ones are accepted,
  // since only the required names are looked for.
  bool Read(const std::string& path, const TextLine& header,
            const std::vector<std::string>& required, std::string* error) {
    std::vector<std::string> names = SplitCommas(header.text);
    // If the header names a column twice, the later position wins, while width_ still counts both.
    for (size_t i = 0; i < names.size(); ++i) index_[names[i]] = i;
    for (const std::string& name : required) {
      if (index_.count(name) == 0) {
        *error = Where(path, header.number) + "no column \"" + name + "\"";
        return false;
      }
    }
    width_ = names.size();
    return true;
  }
  size_t width() const { return width_; }
  const std::string& Get(const std::vector<std::string>& row,
                         const std::string& name) const {
    // Neither lookup returns an error: at() throws for a name that the header lacks, and the row
    // index is unchecked. Ask only for names passed as required to Read, and only on rows whose
    // size equals width().
    return row[index_.at(name)];
  }

 private:
  std::map<std::string, size_t> index_;
  size_t width_ = 0;
};

// Reads column `name` of row into *out within the range of T.
template <typename T>
bool GetNumber(const Columns& columns, const std::vector<std::string>& row,
               const std::string& name, T* out, const std::string& where,
               std::string* error) {
  // The number is parsed as long long first and narrowed only after the check against T's limits,
  // so the cast loses nothing. With a uint8_t field, for example, "300" is refused instead of
  // becoming 44. *out stays as it was on failure.
  long long value = 0;
  if (!ParseNumber(columns.Get(row, name), std::numeric_limits<T>::min(),
                   std::numeric_limits<T>::max(), &value)) {
    *error = where + "column " + name + ": \"" + columns.Get(row, name) +
             "\" is not a number from " +
             std::to_string(std::numeric_limits<T>::min()) + " to " +
             std::to_string(std::numeric_limits<T>::max());
    return false;
  }
  *out = static_cast<T>(value);
  return true;
}

bool WriteBytes(const fs::path& path, const std::string& bytes,
                std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test because buffered bytes may reach the disk only now. A failed open or
  // write also leaves the stream in a failed state, so the one test below covers all three steps.
  out.close();
  if (!out) {
    *error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

// The snapshots of the seven days before today into folder.
bool WriteSampleWeek(const std::vector<fixture::UserFields>& users,
                     const std::vector<fixture::UserFields>& week,
                     const fs::path& folder, std::string* error) {
  // Read once for the whole loop, so that a run passing midnight still counts all seven days back
  // from the same date.
  const std::time_t now = std::time(nullptr);
  for (int days = 1; days <= 7; ++days) {
    // Noon, so that no change of the clocks skips a day.
    std::tm day = *std::localtime(&now);
    day.tm_hour = 12;
    // This may go to zero or below; mktime carries it into the month before. On March 3 of a
    // common year, days = 5 gives day -2, which becomes February 26.
    day.tm_mday -= days;
    // Lets mktime work out whether summer time holds on the earlier day, instead of keeping
    // today's setting.
    day.tm_isdst = -1;
    std::mktime(&day);
    const snapshot::Day taken{day.tm_year + 1900, day.tm_mon + 1, day.tm_mday};
    if (!WriteBytes(folder / (snapshot::DayName(taken) + ".snp"),
                    SampleSnapshot(users, week, taken.year, taken.month,
                                   taken.day, days),
                    error)) {
      return false;
    }
  }
  return true;
}

bool IsSampleTextFile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return extension == ".TPL" || extension == ".LST";
}

// The program ends text lines at CR only (a lone LF is part of the line),
// so a template checked out with Unix line ends gets its CRs back.
std::string WithDosLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks at the input, not at out, so a CR LF pair passes unchanged and only a lone LF gains a
    // CR: "a\nb" becomes "a\r\nb". The test for i == 0 keeps a leading LF from reading before the
    // text.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return s;
}

// The fields of one row of users.csv; false, with *error set, when one is
// not as a USERS.DAT record can hold it.
bool ReadUserRow(const Columns& columns, const std::vector<std::string>& row,
                 const std::string& where, fixture::UserFields* out,
                 std::string* error) {
  // Filled in as the columns are checked, so after a false result *out may hold part of a row;
  // ReadSampleUsers then drops it.
  fixture::UserFields& user = *out;
  user.name = columns.Get(row, "name");
  // The length is counted in bytes, so a character that takes several bytes in the CSV uses up
  // several of the 36.
  if (user.name.empty() || user.name.size() > 36) {
    *error = where + "a name has 1 to 36 characters";
    return false;
  }
  user.birthDate = columns.Get(row, "birth_date");
  if (user.birthDate.size() > 8) {
    *error = where + "a birth date has at most 8 characters (MM/DD/YY)";
    return false;
  }
  const std::string& sex = columns.Get(row, "sex");
  if (sex.size() > 1) {
    *error = where + "the sex is one letter, or empty for a blank";
    return false;
  }
  user.sex = sex.empty() ? ' ' : sex[0];
  // The chain stops at the first bad column, which keeps that column's message in *error. The
  // accepted range follows from the type of each member, so changing a member's type changes what
  // the CSV may hold.
  if (!GetNumber(columns, row, "flags", &user.flags, where, error) ||
      !GetNumber(columns, row, "level", &user.securityLevel, where, error) ||
      !GetNumber(columns, row, "A", &user.a, where, error) ||
      !GetNumber(columns, row, "B", &user.b, where, error) ||
      !GetNumber(columns, row, "C", &user.c, where, error) ||
      !GetNumber(columns, row, "E", &user.e, where, error) ||
      !GetNumber(columns, row, "F", &user.f, where, error) ||
      !GetNumber(columns, row, "G", &user.g, where, error) ||
      !GetNumber(columns, row, "H", &user.h, where, error) ||
      !GetNumber(columns, row, "J", &user.j, where, error) ||
      !GetNumber(columns, row, "K", &user.k, where, error) ||
      !GetNumber(columns, row, "M", &user.m, where, error) ||
      !GetNumber(columns, row, "N", &user.n, where, error) ||
      !GetNumber(columns, row, "P", &user.p, where, error) ||
      !GetNumber(columns, row, "Q", &user.q, where, error) ||
      !GetNumber(columns, row, "R", &user.r, where, error)) {
    return false;
  }
  return true;
}

}  // namespace

// Appends to *users and does not clear it; rows before a bad one remain there after a false
// result. A file with a header and no rows is accepted and adds nobody.
bool ReadSampleUsers(const std::string& path,
                     std::vector<fixture::UserFields>* users,
                     std::string* error) {
  std::vector<TextLine> lines;
  if (!ReadLines(path, &lines, error)) return false;
  if (lines.empty()) {
    *error = path + ": no header line";
    return false;
  }
  const std::vector<std::string> kCounters = {
      "A", "B", "C", "E", "F", "G", "H", "J", "K", "M", "N", "P", "Q", "R"};
  std::vector<std::string> required = {"name", "birth_date", "sex", "flags",
                                       "level"};
  required.insert(required.end(), kCounters.begin(), kCounters.end());
  Columns columns;
  // lines[0] is the first line that is neither blank nor a comment, so notes may stand above the
  // header.
  if (!columns.Read(path, lines[0], required, error)) return false;

  for (size_t i = 1; i < lines.size(); ++i) {
    std::string where = Where(path, lines[i].number);
    std::vector<std::string> row = SplitCommas(lines[i].text);
    // Has to come before ReadUserRow, because Columns::Get indexes the row without a check of its
    // own.
    if (row.size() != columns.width()) {
      *error = where + std::to_string(row.size()) + " fields, the header has " +
               std::to_string(columns.width());
      return false;
    }
    fixture::UserFields user;
    if (!ReadUserRow(columns, row, where, &user, error)) return false;
    users->push_back(user);
  }
  return true;
}

// Reads how much each listed caller's counters grew over the week. It needs the finished list of
// users, and callers without a row are simply taken as unchanged by SampleSnapshot.
bool ReadSampleWeek(const std::string& path,
                    const std::vector<fixture::UserFields>& users,
                    std::vector<fixture::UserFields>* week,
                    std::string* error) {
  std::vector<TextLine> lines;
  if (!ReadLines(path, &lines, error)) return false;
  if (lines.empty()) {
    *error = path + ": no header line";
    return false;
  }
  Columns columns;
  if (!columns.Read(path, lines[0], {"name", "A", "B", "C", "N", "Q"}, error)) {
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string where = Where(path, lines[i].number);
    std::vector<std::string> row = SplitCommas(lines[i].text);
    if (row.size() != columns.width()) {
      *error = where + std::to_string(row.size()) + " fields, the header has " +
               std::to_string(columns.width());
      return false;
    }
    fixture::UserFields gained;
    gained.name = columns.Get(row, "name");
    // Names are compared exactly, with upper and lower case distinct, as SampleSnapshot does when
    // it matches the rows again.
    const auto user = std::find_if(
        users.begin(), users.end(),
        [&](const fixture::UserFields& u) { return u.name == gained.name; });
    if (user == users.end()) {
      *error = where + "\"" + gained.name + "\" is no caller of users.csv";
      return false;
    }
    if (!GetNumber(columns, row, "A", &gained.a, where, error) ||
        !GetNumber(columns, row, "B", &gained.b, where, error) ||
        !GetNumber(columns, row, "C", &gained.c, where, error) ||
        !GetNumber(columns, row, "N", &gained.n, where, error) ||
        !GetNumber(columns, row, "Q", &gained.q, where, error)) {
      return false;
    }
    // SampleSnapshot subtracts these gains from today's counters. With a counter of 40, a gain of
    // 41 would put the oldest snapshot below zero, so it is refused here.
    if (gained.a > user->a || gained.b > user->b || gained.c > user->c ||
        gained.n > user->n || gained.q > user->q) {
      *error = where + "a caller cannot gain more than the counter holds";
      return false;
    }
    week->push_back(gained);
  }
  return true;
}

// Works backwards from today's counters: the state `days` days ago is today's value less days/7 of
// the week's gain. At 7 the whole gain is taken off.
std::string SampleSnapshot(const std::vector<fixture::UserFields>& users,
                           const std::vector<fixture::UserFields>& week,
                           int year, int month, int day, int days) {
  snapshot::SnapshotEncoder encoder(snapshot::Day{year, month, day});
  // Each user is a copy, so the caller's list keeps today's values for the next snapshot.
  for (fixture::UserFields user : users) {
    for (const fixture::UserFields& gained : week) {
      if (gained.name != user.name) continue;
      // Multiplied before dividing, since days / 7 alone would be 0 for any day but the seventh. A
      // counter of 40 with a gain of 10 gives 39 one day back, 40 - 30 / 7 = 36 three days back
      // and 30 seven days back.
      user.a = static_cast<uint16_t>(user.a - gained.a * days / 7);
      user.b = static_cast<uint16_t>(user.b - gained.b * days / 7);
      user.c = static_cast<uint16_t>(user.c - gained.c * days / 7);
      user.n -= gained.n * days / 7;
      user.q = static_cast<uint16_t>(user.q - gained.q * days / 7);
    }
    // The view below is only a pointer into this string, so it must stay alive and unchanged while
    // the encoder reads it.
    const std::string record = fixture::UserRecordBytes(user);
    encoder.Add(bbsdata::UserView{
        reinterpret_cast<const unsigned char*>(record.data())});
  }
  return encoder.Finish();
}

bool ReadSampleHistory(const std::string& path,
                       std::vector<fixture::DayFields>* days,
                       std::string* error) {
  std::vector<TextLine> lines;
  if (!ReadLines(path, &lines, error)) return false;
  if (lines.empty()) {
    *error = path + ": no header line";
    return false;
  }
  const std::vector<std::string> required = {"date", "A", "C", "D", "E", "F",
                                             "G",    "H", "I", "J", "K", "L"};
  Columns columns;
  if (!columns.Read(path, lines[0], required, error)) return false;

  for (size_t i = 1; i < lines.size(); ++i) {
    std::string where = Where(path, lines[i].number);
    std::vector<std::string> row = SplitCommas(lines[i].text);
    if (row.size() != columns.width()) {
      *error = where + std::to_string(row.size()) + " fields, the header has " +
               std::to_string(columns.width());
      return false;
    }
    fixture::DayFields day;
    day.date = columns.Get(row, "date");
    if (day.date.size() > 8) {
      *error = where + "a date has at most 8 characters (MM/DD/YY)";
      return false;
    }
    if (!GetNumber(columns, row, "A", &day.a, where, error)) return false;
    // The order is that of cToJ: column C goes to index 0 and J to index 7. The names and the
    // loop's bound must change together.
    const char* kWords[] = {"C", "D", "E", "F", "G", "H", "I", "J"};
    for (int w = 0; w < 8; ++w) {
      if (!GetNumber(columns, row, kWords[w], &day.cToJ[w], where, error)) {
        return false;
      }
    }
    if (!GetNumber(columns, row, "K", &day.k, where, error) ||
        !GetNumber(columns, row, "L", &day.l, where, error)) {
      return false;
    }
    days->push_back(day);
  }
  return true;
}

// Takes "key = value" lines in any order. A repeated key overwrites the earlier value, and an
// unknown key is an error, so a misspelt one does not go unnoticed.
bool ReadSampleSettings(const std::string& path, SampleSettings* settings,
                        std::string* error) {
  std::vector<TextLine> lines;
  if (!ReadLines(path, &lines, error)) return false;
  // Kept apart from the values because 0 is a valid number for both numeric keys and could not
  // show that a key is absent.
  bool seen_directory = false, seen_multinode = false, seen_counter = false;
  for (const TextLine& line : lines) {
    std::string where = Where(path, line.number);
    // Only the first '=' separates, so a value may contain more of them.
    size_t eq = line.text.find('=');
    if (eq == std::string::npos) {
      *error = where + "expected \"key = value\"";
      return false;
    }
    std::string key = Trim(line.text.substr(0, eq));
    std::string value = Trim(line.text.substr(eq + 1));
    long long number = 0;
    if (key == "data_directory") {
      settings->dataDirectory = value;
      seen_directory = true;
    } else if (key == "multinode") {
      if (!ParseNumber(value, 0, 255, &number)) {
        *error = where + "multinode is a number from 0 to 255";
        return false;
      }
      settings->multinodeFlag = static_cast<uint8_t>(number);
      seen_multinode = true;
    } else if (key == "system_counter") {
      if (!ParseNumber(value, std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max(), &number)) {
        *error = where + "system_counter is a signed 32-bit number";
        return false;
      }
      settings->systemCounter = static_cast<int32_t>(number);
      seen_counter = true;
    } else {
      *error = where + "unknown key \"" + key + "\"";
      return false;
    }
  }
  if (!seen_directory || !seen_multinode || !seen_counter) {
    *error = path + ": data_directory, multinode and system_counter are needed";
    return false;
  }
  return true;
}

namespace {

// The folder of the output that stands for the data directory, which
// lies on a drive: K:\DATA\ is the folder DATA below the folder that
// stands for drive K: (and likewise on any other drive letter). False,
// with *error set, when the directory lies on no drive.
bool DataFolder(const std::string& sample_dir, const fs::path& output,
                const std::string& data, fs::path* folder, std::string* error) {
  // The length is tested first, which protects the three index reads and, through the early exit
  // below, data.back() on an empty string.
  const bool on_a_drive = data.size() >= 3 &&
                          std::isalpha(static_cast<unsigned char>(data[0])) &&
                          data[1] == ':' && data[2] == '\\';
  if (!on_a_drive || data.back() != '\\') {
    *error = sample_dir +
             "/system.cfg: data_directory must lie on a drive and end with "
             "a backslash, as K:\\DATA\\ does";
    return false;
  }
  std::string relative = data.substr(3);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  *folder = output / relative;
  return true;
}

// Templates and the list file go to the main directory under upper-case
// names, as a DOS board would hold them.
bool CopySampleTexts(const std::string& sample_dir, const fs::path& output,
                     std::string* error) {
  // If the folder cannot be opened, the iterator equals the end at once and the loop does not run;
  // the test after the loop then reports the reason.
  std::error_code ec;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(sample_dir), ec)) {
    if (!entry.is_regular_file() || !IsSampleTextFile(entry.path())) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests in and not text: copying an empty file puts text in a failed state, although an empty
    // template is allowed.
    if (!in) {
      *error = entry.path().string() + ": cannot be read";
      return false;
    }
    if (!WriteBytes(output / Upper(entry.path().filename().string()),
                    WithDosLineEnds(text.str()), error)) {
      return false;
    }
  }
  if (ec) {
    *error = sample_dir + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool MakeSampleBbs(const std::string& sample_dir, const std::string& output_dir,
                   std::string* error) {
  const fs::path sample(sample_dir);
  const fs::path output(output_dir);

  SampleSettings settings;
  std::vector<fixture::UserFields> users;
  std::vector<fixture::DayFields> days;
  std::vector<fixture::UserFields> week;
  // All input is read and checked before anything is written, so a mistake in these four files
  // leaves the output folder untouched. The evaluation order matters too: ReadSampleWeek uses the
  // users filled in two calls earlier.
  if (!ReadSampleSettings((sample / "system.cfg").string(), &settings, error) ||
      !ReadSampleUsers((sample / "users.csv").string(), &users, error) ||
      !ReadSampleHistory((sample / "history.csv").string(), &days, error) ||
      !ReadSampleWeek((sample / "week.csv").string(), users, &week, error)) {
    return false;
  }
  fs::path data_folder;
  if (!DataFolder(sample_dir, output, settings.dataDirectory, &data_folder,
                  error)) {
    return false;
  }

  std::error_code ec;
  // Folders that exist already are no error, so the sample can be built again over an older one.
  fs::create_directories(data_folder, ec);
  // Each call resets ec, so the later ones run only while it is clear; otherwise a success would
  // hide an earlier failure.
  if (!ec) fs::create_directories(output / "BULLETIN", ec);
  if (!ec) fs::create_directories(output / "KSRKSNAP", ec);
  if (ec) {
    *error = output_dir + ": " + ec.message();
    return false;
  }

  // CONFIG.KS stays in the main folder and holds the data directory as the DOS path from
  // system.cfg, while the three data files go to the folder that DataFolder derived from that
  // path.
  if (!WriteBytes(output / "CONFIG.KS",
                  fixture::ConfigRecordBytes(settings.dataDirectory,
                                             settings.multinodeFlag),
                  error) ||
      !WriteBytes(data_folder / "SYSTEM.DAT",
                  fixture::SystemRecordBytes(settings.systemCounter), error) ||
      !WriteBytes(data_folder / "USERS.DAT", fixture::UsersFileBytes(users),
                  error) ||
      !WriteBytes(data_folder / "HISTORY.DAT", fixture::HistoryFileBytes(days),
                  error)) {
    return false;
  }

  // A week of snapshots, named by the days before today's (the clock's, so
  // that a frozen clock makes them too), as the board's nightly runs would
  // have left them.
  if (!WriteSampleWeek(users, week, output / "KSRKSNAP", error)) return false;
  return CopySampleTexts(sample_dir, output, error);
}

}  // namespace tools
