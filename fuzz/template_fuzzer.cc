// Processes an arbitrary template against a filled statistics table (or the
// empty one), with the lead-in flags taken from the input. Checks the
// bulletin's frame: the lead-in lines, the header and trailer lines laid out
// here independently, one bulletin line for each template line that is not
// a comment or a name line and not a line whose place codes all show
// places without an entry (lines split, and place codes found, by their
// own rules here), no line over 255 characters, and every line without a
// code start character copied as it stands (centred when it began with
// "$").
//
// Input: byte 0 holds the flags (bits 0-3: A, B, E, C), picks the table
// (bits 4-5) and whether the rest is repeated until the template is longer
// than the 64 KiB that the file buffer holds, so that lines run across a
// refill (bit 6); the rest is the template.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "bulletin/template_processor.h"
#include "fuzz_support.h"
#include "io/file_error.h"
#include "io/opener.h"
#include "text/title.h"

namespace {

void FillTable(int variant, bbsdata::StatsTable* stats,
               bbsdata::SystemRecord* system, bulletin::BulletinJob* job) {
  if (variant == 0) return;  // the start state: every entry zero or empty
  bbsdata::UserSection& u = stats->user;
  u.countedUsers = variant == 3 ? 70000 : 17;
  u.maleCount = variant == 3 ? 65535 : 9;
  u.femaleCount = 7;
  u.ageSum = 17 * 33;
  u.a = 65535;
  u.b = 1;
  u.c = 1234;
  u.d = bbsdata::Fraction::Of(5, 2);
  u.e = 2147483647;
  u.f = 1;
  u.g = 60000;
  u.h = 7;
  u.i = bbsdata::Fraction::Of(1, 3);
  u.j = 99;
  u.k = 100000;
  u.l = bbsdata::Fraction::Of(25, 4);
  u.m = 5;
  u.n = variant == 2 ? 150 : 2147483647;
  u.p = 3;
  u.q = 300;
  u.r = 255;
  u.s = 12;
  u.t = 99;
  const char* const kNames[] = {"ANN",
                                "",
                                "A NAME OF EXACTLY THIRTY-SIX LETTERS",
                                "!VA @DA #H {5 %3 $ ;",
                                "\xb0\xb1\xb2 \x01\x1a\x7f\xff",
                                "|01`0Cbob"};
  for (int i = 0; i < 19; ++i) u.holders[i] = kNames[(i + variant) % 6];

  bbsdata::HistorySection& h = stats->history;
  h.a = variant == 2 ? 1440 : 720;
  for (int i = 0; i < 8; ++i) h.c_to_j[i] = static_cast<uint16_t>(i * 9000);
  h.k = -5;
  h.l = 2147483647;
  const char* const kDates[] = {"11/05/96", "",         "1/2",
                                "12/31/9",  "ab/cd/ef", "07-03-97"};
  for (int i = 0; i < 11; ++i) h.dates[i] = kDates[(i + variant) % 6];
  h.dayCount = variant == 3 ? -1 : 365;
  // Rankings of every length from none to 99 places, and sums of every
  // size.
  for (int i = 0; i < 19; ++i) {
    bbsdata::UserRanking& r = u.rankings[i];
    r.size = (i * 11 + variant * 37) % (bbsdata::kPlaces + 1);
    for (int place = 0; place < r.size; ++place) {
      r.places[place].value =
          variant == 3 ? bbsdata::Fraction::Of(-2147483647 - 1, place + 1)
                       : bbsdata::Fraction(99 - place);
      r.places[place].name = kNames[(i + place) % 6];
    }
  }
  for (int i = 0; i < 11; ++i) {
    bbsdata::DayRanking& r = h.rankings[i];
    r.size = (i * 13 + variant * 41) % (bbsdata::kPlaces + 1);
    for (int place = 0; place < r.size; ++place) {
      r.places[place].value = variant == 3 ? -2147483647 - 1 : 1440 - place;
      r.places[place].date = kDates[(i + place) % 6];
    }
    h.totals[i] = variant == 3 ? INT64_MIN : int64_t{i} * 123456789;
  }
  for (int i = 0; i < 26; ++i) {
    u.totals[i] = variant == 3 ? INT64_MAX - i : int64_t{i} << 33;
  }

  system->systemCounter =
      variant == 1 ? 100000 : (variant == 2 ? 0 : -2147483647 - 1);
  job->lowSecurityLevel = 10;
  job->highSecurityLevel = variant == 2 ? 0 : 255;
  job->dateToIgnore = variant == 3 ? "1/5" : "06/15/96";
}

// The template's lines as the program reads them: a line ends at CR (one LF
// after it skipped), at a LF alone or at Ctrl-Z, keeps at most 255
// characters, and a Ctrl-Z ends the text.
std::vector<std::string> TemplateLines(std::string_view t) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < t.size() && t[i] != '\x1a') {
    std::string line;
    auto ends = [&t](size_t at) {
      return t[at] == '\r' || t[at] == '\n' || t[at] == '\x1a';
    };
    while (i < t.size() && !ends(i) && line.size() < 255) line += t[i++];
    while (i < t.size() && !ends(i)) ++i;
    if (i < t.size() && t[i] == '\r') {
      ++i;
      if (i < t.size() && t[i] == '\n') ++i;
    } else if (i < t.size() && t[i] == '\n') {
      ++i;
    }
    lines.push_back(line);
  }
  return lines;
}

bool IsNameOrComment(const std::string& line) {
  if (line.size() >= 2 && line[0] == '%' && line[1] >= '1' && line[1] <= '9')
    return true;
  if (line.size() >= 2 && line[0] == '^' && line[1] >= '0' && line[1] <= '6')
    return true;
  return !line.empty() && line[0] == ';';
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
         (c >= 'a' && c <= 'f');
}

// The copy of a line that holds no code: centred on its visible characters
// when it began with "$".
std::string CopiedLine(const std::string& line) {
  if (line.empty() || line[0] != '$') return line;
  std::string body = line.substr(1);
  std::string visible = body;
  size_t i = 0;
  while (i + 2 < visible.size()) {
    bool bar = visible[i] == '|' && visible[i + 1] >= '0' &&
               visible[i + 1] <= '9' && visible[i + 2] >= '0' &&
               visible[i + 2] <= '9';
    bool grave =
        visible[i] == '`' && IsHex(visible[i + 1]) && IsHex(visible[i + 2]);
    if (bar || grave) {
      visible.erase(i, 3);
    } else {
      ++i;
    }
  }
  int spaces = 40 - static_cast<int>(visible.size()) / 2;
  if (spaces >= 1) body = std::string(static_cast<size_t>(spaces), ' ') + body;
  return body.substr(0, 255);
}

// The name of a month or weekday line from its start: spaces, one optional
// "=", spaces, then the rest, cut to 20 characters.
std::string DefinedName(const std::string& line, size_t start) {
  size_t i = start;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '=') ++i;
  while (i < line.size() && line[i] == ' ') ++i;
  return line.substr(i < line.size() ? i : line.size(), 20);
}

// Checks the name tables against the last definition of each name. A
// two-digit month beyond 12 may be taken as any month, so months are not
// checked after one.
void CheckNameTables(const std::vector<std::string>& lines,
                     const bulletin::NameTables& names) {
  std::string months[13], weekdays[7];
  bool month_set[13] = {}, weekday_set[7] = {};
  bool months_checkable = true;
  for (const std::string& line : lines) {
    if (line.size() >= 2 && line[0] == '%' && line[1] >= '1' &&
        line[1] <= '9') {
      int month = line[1] - '0';
      size_t start = 2;
      if (line.size() >= 3 && line[2] >= '0' && line[2] <= '2') {
        month = month * 10 + (line[2] - '0');
        start = 3;
      }
      if (month > 12) {
        months_checkable = false;
        continue;
      }
      months[month] = DefinedName(line, start);
      month_set[month] = true;
    } else if (line.size() >= 2 && line[0] == '^' && line[1] >= '0' &&
               line[1] <= '6') {
      int day = line[1] - '0';
      weekdays[day] = DefinedName(line, 2);
      weekday_set[day] = true;
    }
  }
  for (int d = 0; d < 7; ++d) {
    if (names.weekdays[d].str() != (weekday_set[d] ? weekdays[d] : "")) {
      fuzz::Fail("weekday name " + std::to_string(d));
    }
  }
  if (!months_checkable) return;
  for (int m = 1; m <= 12; ++m) {
    if (names.months[m].str() != (month_set[m] ? months[m] : "")) {
      fuzz::Fail("month name " + std::to_string(m));
    }
  }
}

// Whether a line is left out: it holds a place code ("!V", "!N", "@V" or
// "@D", one or two digits of a place 1 to 99, then a letter of the
// family), and every place it names has no entry. Every "!" and "@" of a
// line is where a code may start (no code or suffix holds one), so each is
// looked at.
bool LeftOut(const std::string& line, const bbsdata::StatsTable& stats) {
  int places = 0, taken = 0;
  const auto upper = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i + 3 < line.size(); ++i) {
    if (line[i] != '!' && line[i] != '@') continue;
    const char kind = upper(line[i + 1]);
    size_t at = i + 2;
    if (!digit(line[at])) continue;
    int place = line[at] - '0';
    if (at + 1 < line.size() && digit(line[at + 1])) {
      place = place * 10 + (line[++at] - '0');
    }
    ++at;
    if (place == 0 || at >= line.size()) continue;
    const char letter = upper(line[at]);
    std::string letters;
    if (line[i] == '!' && kind == 'V') letters = "ABCDEFGHIJKLMNOPQRST";
    if (line[i] == '!' && kind == 'N') letters = "ABCDEFGHIJKLMNPQRST";
    if (line[i] == '@' && kind == 'V') letters = "ABCDEFGHIJKL";
    if (line[i] == '@' && kind == 'D') letters = "ACDEFGHIJKL";
    // The bars are place codes too, and so are the rows, which need the
    // letter of the counter they show.
    if (line[i] == '!' && kind == 'B') letters = "ABCDEFGHIJKLMNOPQRST";
    if (line[i] == '@' && kind == 'B') letters = "ABCDEFGHIJKL";
    if (line[i] == '!' && kind == 'R') {
      letters = "ABCDEFGHIJKLMNOPQRST";
      if (at + 1 >= line.size() ||
          std::string_view("ABCDEFGHIJKLMNOPQRS").find(upper(line[at + 1])) ==
              std::string_view::npos) {
        continue;
      }
    }
    if (letters.find(letter) == std::string::npos) continue;
    ++places;
    int size;
    if (line[i] == '!') {
      const char ranked = letter == 'O' ? 'N' : letter;
      size = stats.user.rankings[bbsdata::HolderIndex(ranked)].size;
    } else {
      const char ranked = letter == 'B' ? 'A' : letter;
      size = stats.history.rankings[bbsdata::DateIndex(ranked)].size;
    }
    if (place <= size) ++taken;
  }
  return places > 0 && taken == 0;
}

std::string FrameLine(std::string_view text) {
  int t = static_cast<int>(text.size());
  int left = 40 - t / 2;
  int right = 79 - left - t;
  std::string line = "`08";
  if (left > 0) line += std::string(static_cast<size_t>(left), '\xc4');
  line += "`0C";
  line += text;
  line += "`08";
  if (right > 0) line += std::string(static_cast<size_t>(right), '\xc4');
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::BeginInput();
  uint8_t flags = data[0];
  bbsdata::StatsTable stats;
  bbsdata::SystemRecord system;
  bulletin::BulletinJob job;
  bulletin::NameTables names;
  job.nonAbortable = flags & 1;
  job.pauseBeginning = flags & 2;
  job.pauseEnding = flags & 4;
  job.clearScreen = flags & 8;
  FillTable((flags >> 4) & 3, &stats, &system, &job);
  job.templatePath = "T.TPL";
  job.bulletinPath = "B.BUL";
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string repeated;
  if ((flags & 0x40) != 0 && !body.empty()) {
    while (repeated.size() < 64 * 1024 + 300) repeated += body;
  }
  std::string_view template_text =
      repeated.empty() ? std::string_view(body) : repeated;
  fuzz::PutFile("T.TPL", template_text);
  fuzz::PutFile("B.BUL", "an older bulletin");

  try {
    bulletin::ProcessTemplate(io::Opener{}, job, stats, system, &names,
                              &fuzz::FrozenNow);
  } catch (const io::FileError& error) {
    fuzz::Fail("processing met a file error, errno " +
               std::to_string(error.errorNumber));
  } catch (const io::IoFailure& failure) {
    fuzz::Fail("processing met an input/output failure, errno " +
               std::to_string(failure.errorNumber));
  }
  fuzz::EndInput();

  std::string bulletin_bytes = fuzz::GetFile("B.BUL");
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bulletin_bytes.size()) {
    size_t end = bulletin_bytes.find("\r\n", at);
    if (end == std::string::npos) fuzz::Fail("a line without CR LF");
    out.push_back(bulletin_bytes.substr(at, end - at));
    at = end + 2;
  }

  std::vector<std::string> want_head;
  if (flags & 1) want_head.push_back("~DA");
  if (flags & 2) want_head.push_back("~SP");
  if (flags & 8) want_head.push_back("~SC");
  want_head.push_back(FrameLine(text::kTitleLine));
  std::vector<std::string> want_tail{FrameLine(text::kCreditLine)};
  if (flags & 4) want_tail.push_back("~SP");

  std::vector<std::string> lines = TemplateLines(template_text);
  CheckNameTables(lines, names);
  std::vector<std::string> body_source;
  for (const std::string& line : lines) {
    if (!IsNameOrComment(line) && !LeftOut(line, stats)) {
      body_source.push_back(line);
    }
  }
  if (out.size() != want_head.size() + body_source.size() + want_tail.size()) {
    fuzz::Fail("bulletin has " + std::to_string(out.size()) + " lines, want " +
               std::to_string(want_head.size() + body_source.size() +
                              want_tail.size()));
  }
  for (size_t i = 0; i < want_head.size(); ++i) {
    if (out[i] != want_head[i]) fuzz::Fail("lead-in or header line");
  }
  for (size_t i = 0; i < want_tail.size(); ++i) {
    if (out[out.size() - want_tail.size() + i] != want_tail[i]) {
      fuzz::Fail("trailer or closing pause line");
    }
  }
  for (size_t i = 0; i < body_source.size(); ++i) {
    const std::string& got = out[want_head.size() + i];
    if (got.size() > 255) fuzz::Fail("a bulletin line over 255 characters");
    const std::string& source = body_source[i];
    if (source.find_first_of("!@#") == std::string::npos &&
        got != CopiedLine(source)) {
      fuzz::Fail("a line without codes was not copied as it stands: \"" +
                 source + "\"");
    }
  }
  return 0;
}
