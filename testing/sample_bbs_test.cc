// The sample board end to end: the board is built from sample/ as the
// `sample` target builds it, ksrk runs the sample list file on it, and every
// bulletin must show what the sample data holds under its line's filters.
// The expected values are worked out here from the CSV files, apart from a
// few leaders checked by hand so that a fault shared by the generator and
// this test cannot hide.

#include "tools/sample_bbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace {

// The path is fixed at build time by KSRK_SOURCE_DIR, so the sample files are found there whatever
// folder the tests are started from.
const std::string kSampleDir = std::string(KSRK_SOURCE_DIR) + "/sample";

// Splits a bulletin at CR LF and drops the separators. A CR LF at the very end adds no empty last
// line, so "a\r\n\r\n" gives "a" and "", and back() is the last line the bulletin really has. A
// lone LF stays inside its line, where comparisons with the expected text catch it.
std::vector<std::string> BulletinLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));  // no CR LF: shows as a fault
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The one bulletin line that begins with prefix ("" when there is none).
std::string LineStarting(const std::vector<std::string>& lines,
                         const std::string& prefix) {
  // The first match wins. A prefix that fits several lines, as "|07Calls " also fits "|07Calls
  // today", therefore depends on the order of the lines in the bulletin. compare() stops at the
  // end of a short line, so lines shorter than the prefix simply do not match.
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) return line;
  }
  return "";
}

// Text cell filled with spaces at the right. The cut comes first, because width - s.size() is
// unsigned and would wrap to a huge count for a longer text.
std::string Pad(std::string s, size_t width) {
  if (s.size() > width) s.resize(width);
  s.append(width - s.size(), ' ');
  return s;
}

// Spaces in front, to width; a longer text is cut at its end.
std::string RightAligned(std::string s, size_t width) {
  if (s.size() > width) s.resize(width);
  return std::string(width - s.size(), ' ') + s;
}

// Rounded half away from zero, as bulletins show reals.
std::string OneDecimal(double v) {
  // Working in whole tenths keeps the rounding in one place: 2.25 becomes 22.5, then 23, then
  // "2.3". The value must not be negative, since the sign would turn up again in the remainder.
  long long tenths = std::llround(v * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
std::string Whole(double v) { return std::to_string(std::llround(v)); }
// A whole of 0 gives "0.0%" instead of a division by zero, which covers a history without counted
// days. For example, 1281 of 1440 is 88.958..., shown as "89.0%".
std::string Percent(double part, double whole) {
  return (whole == 0 ? std::string("0.0") : OneDecimal(part / whole * 100)) +
         "%";
}

// A calendar date with the full year and the month from 1 to 12, unlike std::tm, which counts
// years from 1900 and months from 0.
struct Today {
  int year, month, day;
};

Today LocalToday() {
  std::tm tm = fixture::LocalTimeOf(std::time(nullptr));
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// The first day of the window of days ending today, MM/DD/YY.
std::string WindowStart(const Today& today, int days) {
  std::tm tm{};
  tm.tm_year = today.year - 1900;
  tm.tm_mon = today.month - 1;
  // The day may drop to 0 or below, and mktime carries it back into earlier months: January 15
  // less 30 is day -15, which becomes December 16 of the year before.
  tm.tm_mday = today.day - days;
  // At noon, an hour's shift for daylight saving cannot push the result onto a neighbouring day.
  tm.tm_hour = 12;
  std::mktime(&tm);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", (tm.tm_mon + 1) % 100,
                tm.tm_mday % 100, tm.tm_year % 100);
  return text;
}

// Reads two digits of an MM/DD/YY date: the month at 0, the day at 3, the year at 6. stoi and
// substr throw on an empty or malformed date, so the dates passed in must be complete.
int Piece(const std::string& date, size_t at) {
  return std::stoi(date.substr(at, 2));
}

// Age in whole years by the two-digit years of birth and today; a birth
// year above today's two digits belongs to the century before.
int AgeOf(const std::string& birth, const Today& today) {
  int age = today.year % 100 - Piece(birth, 6);
  int month = Piece(birth, 0), day = Piece(birth, 3);
  // The birthday itself already counts as reached. This step must precede the wrap by 100: for
  // 11/20/85 on January 31, 2026 the age goes from 26 - 85 = -59 to -60 and then to 40.
  if (month > today.month || (month == today.month && today.day < day)) --age;
  if (age < 0) age += 100;
  return age;
}

// What the user pass gathers under one pair of security levels.
struct UserExpect {
  // A caller whose sex is neither M nor F raises count alone, so men + women can be less than
  // count.
  int count = 0, men = 0, women = 0;
  long long ageSum = 0;
  // Value and holder per letter: A-N and P-T (O and U are derived).
  std::string value[26];
  // Stays empty for a letter under which nobody scored above 0.
  std::string holder[26];
  // Per counter letter: the counted callers above 0, the greater first and
  // equal values in file order; and the sum over every counted caller.
  std::vector<std::pair<std::string, long long>> ranked[26];
  long long sum[26] = {};
};

// The greatest values met so far, of the counters, the ratios and the
// ages.
struct UserMaxima {
  long long best[26] = {};
  double bestRatio[26] = {};
  int youngest = 255;
  int oldest = 0;
};

// Counts one caller of the age given into x and m.
void CountUser(const fixture::UserFields& u, int age, UserExpect* x,
               UserMaxima* m) {
  const std::pair<char, long long> counters[] = {
      {'A', u.a}, {'B', u.b}, {'C', u.c}, {'E', u.e}, {'F', u.f},
      {'G', u.g}, {'H', u.h}, {'J', u.j}, {'K', u.k}, {'M', u.m},
      {'N', u.n}, {'P', u.p}, {'Q', u.q}, {'R', u.r}};
  for (auto [letter, v] : counters) {
    int i = letter - 'A';
    if (v > m->best[i]) {
      m->best[i] = v;
      x->holder[i] = u.name;
    }
    if (v > 0) x->ranked[i].push_back({u.name, v});
    x->sum[i] += v;
  }
  const std::pair<char, double> ratios[] = {
      {'D', u.a ? double(u.q) / u.a : 0.0},
      {'I', u.g ? double(u.h) / u.g : 0.0},
      {'L', u.j ? double(u.k) / u.j : 0.0}};
  for (auto [letter, v] : ratios) {
    int i = letter - 'A';
    if (v > m->bestRatio[i]) {
      m->bestRatio[i] = v;
      x->holder[i] = u.name;
    }
  }
  if (age < m->youngest) {
    m->youngest = age;
    x->holder['S' - 'A'] = u.name;
  }
  if (age > m->oldest) {
    m->oldest = age;
    x->holder['T' - 'A'] = u.name;
  }
}

UserExpect ExpectUsers(const std::vector<fixture::UserFields>& users, int low,
                       int high, const Today& today) {
  UserExpect x;
  UserMaxima m;
  for (const fixture::UserFields& u : users) {
    if ((u.flags & 3) != 0 || u.securityLevel <= low ||
        (high != 0 && u.securityLevel >= high)) {
      continue;
    }
    ++x.count;
    char sex = static_cast<char>(std::toupper(u.sex));
    if (sex == 'M') ++x.men;
    if (sex == 'F') ++x.women;
    int age = AgeOf(u.birthDate, today);
    x.ageSum += age;
    CountUser(u, age, &x, &m);
  }
  for (char letter : std::string("ABCEFGHJKMNPQR")) {
    x.value[letter - 'A'] = std::to_string(m.best[letter - 'A']);
    std::stable_sort(
        x.ranked[letter - 'A'].begin(), x.ranked[letter - 'A'].end(),
        [](const auto& a, const auto& b) { return a.second > b.second; });
  }
  for (char letter : std::string("DIL")) {
    x.value[letter - 'A'] = OneDecimal(m.bestRatio[letter - 'A']);
  }
  x.value['O' - 'A'] = Whole(m.best['N' - 'A'] / 60.0);
  x.value['S' - 'A'] = std::to_string(x.count ? m.youngest : 0);
  x.value['T' - 'A'] = std::to_string(m.oldest);
  x.value['U' - 'A'] = x.count ? Whole(double(x.ageSum) / x.count) : "0";
  return x;
}

// What the history pass gathers for days on or after dateToIgnore.
struct HistoryExpect {
  // Counts the history records that pass the date filter. It is also the divisor for the averages
  // per day, so it can be 0 when the window lies after the last record.
  int days = 0;
  std::string value[26];
  std::string date[26];
  // Per counter letter: the counted days above 0, the greater first and
  // equal values in file order; and the sum over every counted day.
  std::vector<std::pair<std::string, long long>> ranked[26];
  long long sum[26] = {};
};

HistoryExpect ExpectHistory(const std::vector<fixture::DayFields>& days,
                            const std::string& dateToIgnore) {
  // Two-digit years below 80 are 20xx.
  auto key = [](const std::string& d) {
    int year = Piece(d, 6) < 80 ? Piece(d, 6) + 100 : Piece(d, 6);
    // Puts the year first, so that numbers compare as dates do: 12/27/25 becomes 1251227 and
    // 01/01/26 becomes 1260101. Compared as text, the December day would come out later.
    return year * 10000 + Piece(d, 0) * 100 + Piece(d, 3);
  };
  HistoryExpect x;
  long long best[26] = {};
  for (const fixture::DayFields& d : days) {
    // The limit date itself is counted. Records are skipped one by one rather than by stopping
    // early, so the history need not be in date order.
    if (key(d.date) < key(dateToIgnore)) continue;
    ++x.days;
    std::vector<std::pair<char, long long>> counters = {
        {'A', d.a}, {'K', d.k}, {'L', d.l}};
    // The array holds the letters C to J in order, index 0 being C and index 7 being J. B is
    // absent because it is a percentage derived from A.
    for (int w = 0; w < 8; ++w) counters.push_back({char('C' + w), d.cToJ[w]});
    for (auto [letter, v] : counters) {
      int i = letter - 'A';
      // On equal values the day earlier in the file keeps the record, and a counter that is 0 on
      // all counted days leaves its date empty.
      if (v > best[i]) {
        best[i] = v;
        x.date[i] = d.date;
      }
      if (v > 0) x.ranked[i].push_back({d.date, v});
      x.sum[i] += v;
    }
  }
  for (char letter : std::string("ACDEFGHIJKL")) {
    x.value[letter - 'A'] = std::to_string(best[letter - 'A']);
    std::stable_sort(
        x.ranked[letter - 'A'].begin(), x.ranked[letter - 'A'].end(),
        [](const auto& a, const auto& b) { return a.second > b.second; });
  }
  // The share of a day's 1440 minutes for the record under A, so 1440 minutes give "100.0%". No
  // date is stored under B; its day is the one under A.
  x.value['B' - 'A'] = Percent(best[0], 1440);
  return x;
}

// The empty first entry lets a month number from 1 to 12 index the table directly. The index is
// not checked, so the dates must hold valid months.
const char* const kMonths[] = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

// Drops at most one zero, for days and months shown without padding: "05" becomes "5", and "10"
// stays as it is.
std::string NoZero(const std::string& two) {
  return two[0] == '0' ? two.substr(1) : two;
}

class SampleBbsTest : public testing::Test {
 protected:
  // The board is built and the job run once for the whole suite.
  static void SetUpTestSuite() {
    // A pointer lets the folder be created when the suite starts and released in
    // TearDownTestSuite, instead of during static initialisation and program exit.
    dir_ = new fixture::TempDir();
    std::string error;
    ASSERT_TRUE(tools::MakeSampleBbs(kSampleDir, dir_->path(), &error))
        << error;
    ASSERT_TRUE(
        tools::ReadSampleUsers(kSampleDir + "/users.csv", &users_, &error))
        << error;
    ASSERT_TRUE(
        tools::ReadSampleHistory(kSampleDir + "/history.csv", &days_, &error))
        << error;
    ASSERT_TRUE(tools::ReadSampleSettings(kSampleDir + "/system.cfg",
                                          &settings_, &error))
        << error;
    // The ages depend on the date: run again should midnight pass meanwhile.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // The date is taken on both sides of the run. When the two agree, the ages worked out from
      // today_ are those the program saw; when they differ, the second attempt overwrites the
      // bulletins and the result.
      Today before = LocalToday();
      // KSRK_DRIVE_K names the folder that stands for drive K:, which is how DOS-style paths in
      // the sample files reach the temporary board.
      result_ = fixture::RunKsrk({"-@SAMPLE.LST"}, dir_->path(),
                                 {"KS=K:", "KSRK_DRIVE_K=" + dir_->path()});
      today_ = LocalToday();
      if (before.day == today_.day) break;
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // A fatal failure here keeps the test body from running, so a failed run reports the program's
  // own output instead of a string of bulletin mismatches.
  void SetUp() override { ASSERT_EQ(0, result_.exitCode) << result_.output; }

  // ASSERT macros need a void function, so a missing bulletin is merely recorded here and
  // execution goes on. Callers must assert the number of lines themselves before they index into
  // the result.
  static std::vector<std::string> Bulletin(const std::string& name) {
    std::string path = dir_->File("BULLETIN/" + name);
    EXPECT_TRUE(fixture::FileExists(path)) << name << "\n" << result_.output;
    return BulletinLines(fixture::ReadFile(path));
  }

  // Every leader line of TOPTEN.TPL: its label, then holder and value.
  static void CheckLeaders(const std::vector<std::string>& lines,
                           const UserExpect& x) {
    // Each label must begin its line in the template, right after the colour code. The blank after
    // "Calls" is part of the label.
    const std::pair<const char*, char> kRows[] = {
        {"Calls ", 'A'},
        {"Files uploaded", 'B'},
        {"Files downloaded", 'C'},
        {"Messages per call", 'D'},
        {"Kilobytes uploaded", 'E'},
        {"Kilobytes downloaded", 'F'},
        {"Door sessions", 'G'},
        {"Door minutes", 'H'},
        {"Minutes per door session", 'I'},
        {"File points earned", 'J'},
        {"File points spent", 'K'},
        {"Points spent per earned", 'L'},
        {"Messages read", 'M'},
        {"Minutes on-line", 'N'},
        {"Hours on-line", 'O'},
        {"E-mail sent", 'P'},
        {"Messages posted", 'Q'},
        {"Calls today", 'R'},
        {"Youngest caller", 'S'},
        {"Oldest caller", 'T'}};
    for (auto [label, letter] : kRows) {
      int i = letter - 'A';
      // The hours are the minutes' leader's.
      const std::string& holder = x.holder[letter == 'O' ? 'N' - 'A' : i];
      std::string line = LineStarting(lines, std::string("|07") + label);
      // The name is cut or filled to 36 characters, so this also checks the column in which the
      // value starts.
      std::string cells = "|14" + Pad(holder, 36) + " |15" + x.value[i];
      EXPECT_NE(std::string::npos, line.find(cells))
          << letter << ": expected " << cells << "\nin: " << line;
    }
    std::string average = LineStarting(lines, "|07Average age ");
    std::string cell = "|15" + x.value['U' - 'A'];
    // Compares just the end of the line, as the average is the last thing on it. Taking the
    // smaller size keeps the subtraction from wrapping when the line is missing or short; the
    // comparison then fails normally instead of substr throwing.
    EXPECT_EQ(cell, average.substr(average.size() -
                                   std::min(average.size(), cell.size())));
  }

  // The rows of TOPTEN.TPL that show the calls, the posts and the posts
  // per call of the same caller at each of the first five places of calls.
  static void CheckRows(const std::vector<std::string>& lines,
                        const UserExpect& x) {
    size_t at = 0;
    while (at < lines.size() &&
           lines[at].find("|11Calls and Posts") == std::string::npos) {
      ++at;
    }
    ASSERT_LT(at + 1, lines.size());
    const auto& ranked = x.ranked[0];
    for (size_t place = 1; place <= 5 && place <= ranked.size(); ++place) {
      const auto& [name, calls] = ranked[place - 1];
      long long posts = -1;
      for (const auto& u : users_) {
        if (u.name == name) posts = u.q;
      }
      // Posts per call, rounded half away from zero from the exact value.
      const long long tenths = (20 * posts + calls) / (2 * calls);
      const std::string per_call =
          std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
      ASSERT_LT(at + 1 + place, lines.size());
      EXPECT_EQ("|07" + RightAligned(std::to_string(place), 2) + ". |14" +
                    Pad(name, 36) + "  |15" +
                    RightAligned(std::to_string(calls), 6) + " " +
                    RightAligned(std::to_string(posts), 6) + " " +
                    RightAligned(per_call, 9),
                lines[at + 1 + place]);
    }
  }

  // The five top-ten lists of TOPTEN.TPL, each under its heading, and the
  // board's sums and averages.
  static void CheckTopTens(const std::vector<std::string>& lines,
                           const UserExpect& x) {
    const std::pair<const char*, char> kLists[] = {
        {"The Ten Most Frequent Callers", 'A'},
        {"The Ten Busiest Uploaders", 'B'},
        {"The Ten Busiest Downloaders", 'C'},
        {"The Ten Most Prolific Posters", 'Q'},
        {"The Ten Longest On-line", 'N'}};
    for (auto [heading, letter] : kLists) {
      SCOPED_TRACE(heading);
      size_t at = 0;
      while (at < lines.size() &&
             lines[at].find(std::string("|11") + heading) ==
                 std::string::npos) {
        ++at;
      }
      ASSERT_LT(at + 1, lines.size());
      ASSERT_EQ(0u, lines[at + 1].rfind("|09 #", 0)) << lines[at + 1];
      const auto& ranked = x.ranked[letter - 'A'];
      const size_t rows = std::min<size_t>(10, ranked.size());
      for (size_t place = 1; place <= rows; ++place) {
        const auto& [name, value] = ranked[place - 1];
        std::string shown = std::to_string(value);
        if (letter == 'N') shown = Whole(value / 60.0);
        std::string row = "|07" + RightAligned(std::to_string(place), 2) +
                          ". |14" + Pad(name, 36) + "  |15" +
                          RightAligned(shown, 10);
        if (letter == 'N') {
          row += " |07(" + std::to_string(value) + " minutes)";
        }
        ASSERT_LT(at + 1 + place, lines.size());
        EXPECT_EQ(row, lines[at + 1 + place]);
      }
      // Places without a caller leave no row.
      ASSERT_LT(at + 2 + rows, lines.size());
      EXPECT_EQ("", lines[at + 2 + rows]);
    }
    CheckRows(lines, x);
    const std::pair<const char*, char> kSums[] = {{"All calls", 'A'},
                                                  {"All files uploaded", 'B'},
                                                  {"All files downloaded", 'C'},
                                                  {"All messages posted", 'Q'},
                                                  {"All minutes on-line", 'N'}};
    for (auto [label, letter] : kSums) {
      const long long sum = x.sum[letter - 'A'];
      EXPECT_EQ("|07" + Pad(label, 27) + "|15" +
                    RightAligned(std::to_string(sum), 20) + "  " +
                    RightAligned(OneDecimal(double(sum) / x.count), 12),
                LineStarting(lines, std::string("|07") + label));
    }
    EXPECT_EQ(
        "|07" + Pad("All posts per call", 27) + "|15" +
            RightAligned(
                OneDecimal(double(x.sum['Q' - 'A']) / x.sum['A' - 'A']), 20),
        LineStarting(lines, "|07All posts per call"));
  }

  // The five busiest days (C), then the five most in use (A, with its
  // share of the day), each under its heading.
  static void CheckFiveDays(const std::vector<std::string>& lines,
                            const HistoryExpect& x) {
    for (auto [heading, letter] :
         {std::pair{"`0FThe five busiest days", 'C'},
          std::pair{"`0FThe five days most in use", 'A'}}) {
      SCOPED_TRACE(heading);
      size_t at = 0;
      while (at < lines.size() && lines[at].rfind(heading, 0) != 0) ++at;
      ASSERT_LT(at, lines.size());
      const auto& ranked = x.ranked[letter - 'A'];
      const size_t rows = std::min<size_t>(5, ranked.size());
      for (size_t place = 1; place <= rows; ++place) {
        const auto& [date, value] = ranked[place - 1];
        std::string row = "`07" + std::to_string(place) + ". `0E" +
                          Pad(kMonths[Piece(date, 0)], 9) + " " +
                          RightAligned(NoZero(date.substr(3, 2)), 2) + ", 20" +
                          date.substr(6) + "     `0F";
        if (letter == 'C') {
          row += RightAligned(std::to_string(value), 5);
        } else {
          row += RightAligned(std::to_string(value), 7) + "  `07" +
                 RightAligned(Percent(value, 1440), 7);
        }
        ASSERT_LT(at + place, lines.size());
        EXPECT_EQ(row, lines[at + place]);
      }
      ASSERT_LT(at + 1 + rows, lines.size());
      EXPECT_EQ("", lines[at + 1 + rows]);
    }
  }

  // LAST30.BUL of a run on today: the days of the 30 before it and today,
  // the five busiest of them, the sums and the averages.
  static void CheckLastThirtyDays(const std::vector<std::string>& lines,
                                  const Today& today) {
    const std::string start = WindowStart(today, 30);
    HistoryExpect x = ExpectHistory(days_, start);
    std::string heading = std::to_string(x.days) + " days counted, from " +
                          kMonths[Piece(start, 0)] + " " +
                          NoZero(start.substr(3, 2)) + ", 20" +
                          start.substr(6) + " on";
    const std::string centred =
        std::string(40 - heading.size() / 2, ' ') + "`03";
    EXPECT_EQ(centred + heading, LineStarting(lines, centred));
    CheckFiveDays(lines, x);
    const std::pair<const char*, char> kSums[] = {
        {"Calls", 'C'},
        {"Messages posted", 'D'},
        {"Uploads", 'E'},
        {"Downloads", 'F'},
        {"New users", 'G'},
        {"Kilobytes uploaded", 'K'},
        {"Kilobytes downloaded", 'L'}};
    for (auto [label, letter] : kSums) {
      const long long sum = x.sum[letter - 'A'];
      EXPECT_EQ("`07" + Pad(label, 26) + "`0F" +
                    RightAligned(std::to_string(sum), 20) + "  " +
                    RightAligned(
                        x.days ? OneDecimal(double(sum) / x.days) : "0.0", 12),
                LineStarting(lines, "`07" + std::string(label) + " "));
    }
    const long long minutes = x.sum['A' - 'A'];
    EXPECT_EQ(
        "`07" + Pad("Minutes in use", 26) + "`0F" +
            RightAligned(std::to_string(minutes), 20) + "  " +
            RightAligned(x.days ? OneDecimal(double(minutes) / x.days) : "0.0",
                         12),
        LineStarting(lines, "`07Minutes in use"));
    EXPECT_EQ("`07" + Pad("Share of the day in use", 26) + "`0F" +
                  RightAligned(Percent(minutes, 1440.0 * x.days), 34),
              LineStarting(lines, "`07Share of the day in use"));
  }

  static fixture::TempDir* dir_;
  static fixture::RunResult result_;
  // The date of the run that produced the bulletins. Expectations must use this and not a fresh
  // LocalToday(), which may have moved on.
  static Today today_;
  // Kept in file order, which ExpectUsers and ExpectHistory rely on to settle ties.
  static std::vector<fixture::UserFields> users_;
  static std::vector<fixture::DayFields> days_;
  static tools::SampleSettings settings_;
};

fixture::TempDir* SampleBbsTest::dir_ = nullptr;
fixture::RunResult SampleBbsTest::result_;
Today SampleBbsTest::today_;
std::vector<fixture::UserFields> SampleBbsTest::users_;
std::vector<fixture::DayFields> SampleBbsTest::days_;
tools::SampleSettings SampleBbsTest::settings_;

TEST_F(SampleBbsTest, RunEndsDoneWithTheLastPairOnThePanel) {
  EXPECT_NE(std::string::npos, result_.output.find("STATUS: Done"))
      << result_.output;
  EXPECT_NE(std::string::npos, result_.output.find("K:\\WEEK.TPL"))
      << result_.output;
  EXPECT_NE(std::string::npos, result_.output.find("LISTFILE: SAMPLE.LST"))
      << result_.output;
}

// The week's top callers come from the week of snapshots that the board
// was built with (week.csv): those who called most in the last seven days,
// not the all-time leaders; Tobias Wend stays flagged out, and Ada
// Kilbride's 3 calls are below the floor of 5 for messages per call.
TEST_F(SampleBbsTest, WeekShowsTheCallersOfTheLastSevenDays) {
  const std::vector<std::string> lines = Bulletin("WEEK.BUL");
  // A row: the place, the name in 36 columns, a gap, the value on the
  // right of its width.
  auto row = [](int place, const std::string& name, const std::string& value,
                int gap, size_t value_width) {
    return "`07" + std::to_string(place) + ". `0E" + Pad(name, 36) +
           std::string(gap, ' ') + "`0F" +
           std::string(value_width - value.size(), ' ') + value;
  };
  const auto since =
      std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("`03The 7 days since ") != std::string::npos;
      });
  EXPECT_NE(lines.end(), since);
  const std::vector<std::string> kCalls = {
      row(1, "Greta Holm", "21", 5, 5), row(2, "Lucinda Farr", "17", 5, 5),
      row(3, "Jun Takeda", "15", 5, 5), row(4, "Bev Rourke", "12", 5, 5),
      row(5, "Otto Renner", "9", 5, 5)};
  const std::vector<std::string> kPerCall = {
      row(1, "Vera Castell", "2.5", 3, 7), row(2, "Otto Renner", "2.0", 3, 7),
      row(3, "Jun Takeda", "1.7", 3, 7)};
  for (const std::string& want : kCalls) {
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), want)) << want;
  }
  for (const std::string& want : kPerCall) {
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), want)) << want;
  }
  EXPECT_EQ("`07Calls this week:   `0F87", LineStarting(lines, "`07Calls"));
}

TEST_F(SampleBbsTest, TopTenShowsTheLeadersWithoutTheSysop) {
  std::vector<std::string> lines = Bulletin("TOPTEN.BUL");
  ASSERT_GT(lines.size(), 4u);
  // These limits restate the filters of this bulletin's line in the sample list file, so a change
  // there has to be followed here.
  UserExpect x = ExpectUsers(users_, 10, 255, today_);
  CheckLeaders(lines, x);
  CheckTopTens(lines, x);
  // Checked by hand: the sysop (level 255) and Tobias Wend (flag 2) would
  // lead the calls; Carter Lindqvist (flag 1) and Cass Iverson (flag 4,
  // which excludes nobody) stay as they are.
  EXPECT_EQ(39, x.count);
  EXPECT_EQ("Ines Calloway", x.holder[0]);
  EXPECT_EQ("1537", x.value[0]);
  EXPECT_EQ("Jun Takeda", x.holder['R' - 'A']);  // first of the ties at 5

  // Options B and E: a pause before and after; the frame around the text.
  EXPECT_EQ("~SP", lines.front());
  EXPECT_EQ("~SP", lines.back());
  // The frame is drawn with a single byte, 0xC4, so the counts below are columns as well: 30 + 20
  // for the program's name + 29 make a line of 79.
  const std::string rule = "\xC4";
  std::string rules30, rules29;
  for (int i = 0; i < 30; ++i) rules30 += rule;
  for (int i = 0; i < 29; ++i) rules29 += rule;
  EXPECT_EQ("`08" + rules30 + "`0CKestrane Ranks v3.00`08" + rules29, lines[1]);
  // "$" lines are centred on what they show: colour codes do not count.
  EXPECT_EQ(
      std::string(23, ' ') + "|11Kestrane Sample BBS |03- |11Hall of Fame",
      lines[2]);
  // The visible text has 22 characters, hence 40 - 11 = 29 spaces. The title above shows 34
  // characters without its colour codes, hence 40 - 17 = 23.
  EXPECT_EQ(std::string(29, ' ') + "|03The best of 39 callers", lines[3]);
}

TEST_F(SampleBbsTest, TopAllCountsTheSysopToo) {
  std::vector<std::string> lines = Bulletin("TOPALL.BUL");
  ASSERT_GT(lines.size(), 4u);
  // No upper limit lets level 255 in, but callers are still left out by their flags or by a level
  // of 0.
  UserExpect x = ExpectUsers(users_, 0, 0, today_);
  CheckLeaders(lines, x);
  CheckTopTens(lines, x);
  EXPECT_EQ("Rowan Tesch", x.holder[0]);
  EXPECT_EQ("2097", x.value[0]);
  EXPECT_EQ("~SC", lines.front());  // option C only
  EXPECT_NE("~SP", lines.back());
}

TEST_F(SampleBbsTest, DailyShowsRecordDaysInEveryDateStyle) {
  // Two bulletins with the same lines but different first days, so the second run of the loop
  // proves that the date filter changes the records.
  for (auto [name, ignore] : {std::pair{"DAILY.BUL", "11/15/25"},
                              std::pair{"DAILY26.BUL", "01/01/26"}}) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines = Bulletin(name);
    ASSERT_GT(lines.size(), 4u);
    HistoryExpect x = ExpectHistory(days_, ignore);
    // Finds the value's cell in a labelled line and returns what follows it, which is the date as
    // the template styled it. A wrong value is reported here and gives "", so the date comparison
    // fails too.
    auto day_line = [&](const char* label, char letter) {
      std::string line = LineStarting(lines, std::string("`07") + label);
      std::string value = "`0F" + Pad(x.value[letter - 'A'], 10) + "  `0E";
      size_t at = line.find(value);
      EXPECT_NE(std::string::npos, at) << value << "\nin: " << line;
      return at == std::string::npos ? "" : line.substr(at + value.size());
    };
    auto month = [](const std::string& d) {
      return std::string(kMonths[Piece(d, 0)]);
    };
    auto day = [](const std::string& d) { return NoZero(d.substr(3, 2)); };
    const std::string* date = x.date;
    // The date helpers throw on an empty string, so each counter needs at least one counted day
    // above 0 in both windows.
    std::string a = date[0];
    EXPECT_EQ(month(a) + " " + day(a) + ", 20" + a.substr(6),
              day_line("Minutes in use", 'A'));
    // The share borrows the date of the minutes, as B has none. This style cuts the month to three
    // letters and omits the year: 12/27/25 shows as "Dec 27".
    EXPECT_EQ(std::string(month(a)).substr(0, 3) + " " + day(a),
              day_line("Share of the day", 'B'));
    EXPECT_EQ(date['C' - 'A'], day_line("Calls", 'C'));
    std::string d = date['D' - 'A'];
    // Numeric without leading zeros: 01/05/26 would show as "1/5/26".
    EXPECT_EQ(NoZero(d.substr(0, 2)) + "/" + day(d) + "/" + d.substr(6),
              day_line("Messages posted", 'D'));
    std::string e = date['E' - 'A'];
    // Day first with a short month and a four-digit year, as in "5 Jan 2026"; the downloads below
    // use the same order with the full month name.
    EXPECT_EQ(day(e) + " " + month(e).substr(0, 3) + " 20" + e.substr(6),
              day_line("Uploads", 'E'));
    std::string f = date['F' - 'A'];
    EXPECT_EQ(day(f) + " " + month(f) + " 20" + f.substr(6),
              day_line("Downloads", 'F'));
    EXPECT_EQ(date['G' - 'A'], day_line("New users", 'G'));
    for (auto [label, letter] :
         {std::pair{"E-mail sent", 'H'}, std::pair{"Door sessions", 'I'}}) {
      std::string h = date[letter - 'A'];
      EXPECT_EQ(month(h) + " " + day(h), day_line(label, letter));
    }
    EXPECT_EQ(date['J' - 'A'], day_line("Pages to the sysop", 'J'));
    for (auto [label, letter] : {std::pair{"Kilobytes uploaded", 'K'},
                                 std::pair{"Kilobytes downloaded", 'L'}}) {
      std::string k = date[letter - 'A'];
      EXPECT_EQ(month(k) + " " + day(k) + ", 20" + k.substr(6),
                day_line(label, letter));
    }
    std::string since = std::to_string(x.days) + " days counted, from " +
                        month(ignore) + " " + day(ignore) + ", 20" +
                        std::string(ignore).substr(6) + " on";
    // For the first bulletin the text is "77 days counted, from November 15, 2025 on", 42
    // characters long, which gives 40 - 21 = 19 spaces.
    std::string centred = std::string(40 - since.size() / 2, ' ') + "`03";
    EXPECT_EQ(centred + since, LineStarting(lines, centred));
  }
  // Checked by hand: the holiday rush of 12/27/25 used the whole day.
  HistoryExpect x = ExpectHistory(days_, "11/15/25");
  EXPECT_EQ(77, x.days);
  EXPECT_EQ("12/27/25", x.date[0]);
  EXPECT_EQ("100.0%", x.value[1]);
  EXPECT_EQ("91", x.value['C' - 'A']);

  std::vector<std::string> daily = Bulletin("DAILY.BUL");
  ASSERT_GT(daily.size(), 2u);
  // The two codes have a fixed order: that of option A comes first and the pause of option B
  // second.
  EXPECT_EQ("~DA", daily[0]);  // options A B
  EXPECT_EQ("~SP", daily[1]);
  std::vector<std::string> daily26 = Bulletin("DAILY26.BUL");
  ASSERT_GT(daily26.size(), 2u);
  EXPECT_EQ("~DA", daily26[0]);  // options A E
  EXPECT_EQ("~SP", daily26.back());
}

// The window of W30 ends on the day of the run; the sample's days end on
// 01/30/26, so a later run counts none of them and lists no day.
TEST_F(SampleBbsTest, LastThirtyDaysEndOnTheDayOfTheRun) {
  std::vector<std::string> lines = Bulletin("LAST30.BUL");
  ASSERT_GT(lines.size(), 4u);
  CheckLastThirtyDays(lines, today_);
  EXPECT_EQ("~DA", lines.front());  // option A
}

// The same on the day after the sample's last day, with the clock frozen:
// the 30 days of January 2026 and the five busiest of them.
TEST_F(SampleBbsTest, LastThirtyDaysOfTheSampleUnderAFrozenClock) {
  std::vector<std::string> env =
      fixture::FrozenClockEnvironment("2026-01-31 12:00:00");
  if (env.empty()) GTEST_SKIP() << "libfaketime is not installed";
  // A separate board, because the shared one holds bulletins made under the real clock.
  fixture::TempDir dir;
  std::string error;
  ASSERT_TRUE(tools::MakeSampleBbs(kSampleDir, dir.path(), &error)) << error;
  env.push_back("KS=K:");
  env.push_back("KSRK_DRIVE_K=" + dir.path());
  fixture::RunResult run = fixture::RunKsrk({"-@SAMPLE.LST"}, dir.path(), env);
  ASSERT_EQ(0, run.exitCode) << run.output;
  std::vector<std::string> lines =
      BulletinLines(fixture::ReadFile(dir.File("BULLETIN/LAST30.BUL")));
  ASSERT_GT(lines.size(), 4u);
  // The date is spelled out to match the frozen clock. That clock applies to the environment of
  // the started program, so LocalToday() in this process would still give the real date.
  CheckLastThirtyDays(lines, Today{2026, 1, 31});
  EXPECT_EQ(30, ExpectHistory(days_, "01/01/26").days);
  // Checked by hand: the busiest day of January 2026, and the day most in
  // use.
  EXPECT_EQ("`071. `0EJanuary   11, 2026     `0F   84",
            LineStarting(lines, "`071."));
  // Searches the whole file because both lists have a first row starting with "`071. ";
  // LineStarting would return the one from the list of calls again.
  EXPECT_NE(
      std::string::npos,
      fixture::ReadFile(dir.File("BULLETIN/LAST30.BUL"))
          .find("`071. `0EJanuary   11, 2026     `0F   1281  `07  89.0%"));
}

// The bars and strips of CHARTS.TPL, their lengths worked out by hand
// from users.csv and history.csv.
TEST_F(SampleBbsTest, ChartsDrawBarsAndStrips) {
  std::vector<std::string> lines = Bulletin("CHARTS.BUL");
  const auto blocks = [](int full, bool half) {
    return std::string(full, '\xDB') + (half ? "\xDD" : "");
  };
  // Calls: 1537 fills the 30 columns; 793 is 30.96 half cells of 60.
  const auto name = [](const std::string& n) {
    return n + std::string(36 - n.size(), ' ');
  };
  EXPECT_EQ("`07 1. `0E" + name("Ines Calloway") + " `0F 1537 `0A" +
                blocks(30, false),
            LineStarting(lines, "`07 1. `0EInes"));
  EXPECT_EQ("`07 4. `0E" + name("Sigrid Nolte") + " `0F  793 `0A" +
                blocks(15, true) + std::string(14, ' '),
            LineStarting(lines, "`07 4. "));
  // Posts grow leftwards; uploads, 179 of 273 in 48 half cells: 31.47.
  EXPECT_EQ("`0D" + blocks(24, false) + " `0F 1127 `072. `0F  179 `0C" +
                blocks(15, true) + std::string(8, ' '),
            LineStarting(lines, "`0D" + blocks(24, false) + " `0F 1127"));
  // A strip a day: 30 cells by default, 60 with {60, every day above 0.
  const std::string calls = LineStarting(lines, "`07Calls ");
  const size_t strip = calls.find("`0A") + 3;
  EXPECT_EQ(30u, calls.find(" `0F", strip) - strip) << calls;
  EXPECT_EQ(std::string::npos, calls.substr(strip, 30).find(' '));
  const std::string sixty =
      LineStarting(lines, "`0A\xB0") + LineStarting(lines, "`0A\xB1") +
      LineStarting(lines, "`0A\xB2") + LineStarting(lines, "`0A\xDB");
  EXPECT_EQ(63u, sixty.size()) << sixty;
}

TEST_F(SampleBbsTest, SystemShowsCountsSharesAgesSettingsAndClock) {
  std::vector<std::string> lines = Bulletin("SYSTEM.BUL");
  ASSERT_GT(lines.size(), 4u);
  // Level 5 and below are left out, with no upper limit. The bulletin prints that missing limit as
  // a plain 0, which the check of the levels line expects.
  UserExpect x = ExpectUsers(users_, 5, 0, today_);
  HistoryExpect h = ExpectHistory(days_, "01/01/26");
  // Returns everything after the first value colour in a labelled line, later colour codes
  // included. Without that colour the whole line comes back, so the failure message shows what was
  // there.
  auto cell = [&](const char* label) {
    std::string line = LineStarting(lines, std::string("|07  ") + label);
    size_t at = line.find("|15");
    return at == std::string::npos ? line : line.substr(at + 3);
  };
  EXPECT_EQ(std::to_string(x.count), cell("Callers counted"));
  // The share is taken of men and women together, not of all callers counted, so callers with a
  // blank sex do not lower it.
  EXPECT_EQ(
      Pad(std::to_string(x.men), 10) + "|07" + Percent(x.men, x.men + x.women),
      cell("Men"));
  EXPECT_EQ(Pad(std::to_string(x.women), 10) + "|07" +
                Percent(x.women, x.men + x.women),
            cell("Women"));
  EXPECT_EQ(Pad(x.value['S' - 'A'], 3) + "|07(" + x.holder['S' - 'A'] + ")",
            cell("Youngest"));
  EXPECT_EQ(Pad(x.value['T' - 'A'], 3) + "|07(" + x.holder['T' - 'A'] + ")",
            cell("Oldest"));
  EXPECT_EQ(x.value['U' - 'A'], cell("Average age"));
  EXPECT_EQ(Pad(x.value['O' - 'A'], 8) + "|07(" + x.holder['N' - 'A'] + ")",
            cell("Hours on-line"));
  EXPECT_EQ(std::to_string(h.days), cell("Days in the history"));
  EXPECT_EQ(std::to_string(settings_.systemCounter),
            cell("Messages posted, all time"));
  // The leading poster's messages against the all-time counter from the settings, not against the
  // sum of the counted callers' posts.
  EXPECT_EQ(Percent(std::stoi(x.value['Q' - 'A']), settings_.systemCounter) +
                " |07(" + x.holder['Q' - 'A'] + ")",
            cell("Top poster's share"));
  std::string a = h.date[0];
  EXPECT_EQ(h.value[1] + " |07of its 24 hours (" + NoZero(a.substr(0, 2)) +
                "/" + NoZero(a.substr(3, 2)) + ")",
            cell("Busiest day in use"));
  // This line carries two values, so it is searched as a whole instead of being read through
  // cell().
  EXPECT_NE(std::string::npos, LineStarting(lines, "|07  Levels left out")
                                   .find("up to |155|07, and from |150|07 on"));
  EXPECT_EQ("01/01/26", cell("Days left out"));
  // The clock: #H, #F; the heading's weekday, month name, day, year, #G.
  std::string made = cell("Made on");
  EXPECT_TRUE(std::regex_match(
      made, std::regex(R"(\d\d/\d\d/\d{4} \|07at \|15\d{1,2}:\d\d[ap])")))
      << made;
  // The moment of the run cannot be predicted to the minute, so only the shape is checked. The
  // weekday stems are completed by the common "day", and the $ makes sure that nothing, such as
  // seconds, follows the time.
  EXPECT_TRUE(std::regex_search(
      lines.size() > 3 ? lines[3] : "",
      std::regex(R"(\|07(Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day, )"
                 R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) )"
                 R"(\d{1,2}, \d{4}, \d{1,2}:\d\d$)")))
      << lines[3];
  EXPECT_EQ("~SC", lines.front());  // options C E
  EXPECT_EQ("~SP", lines.back());
}

}  // namespace

namespace {

// The codes the README's reference documents, and the sample templates'
// lines that are copied (comments and name lines left out), upper-cased.
std::set<std::string> ReadmeReferenceCodes() {
  std::string readme =
      fixture::ReadFile(std::string(KSRK_SOURCE_DIR) + "/README.md");
  size_t begin = readme.find("### Substitution codes");
  size_t end = readme.find("### Colour and display codes");
  // An empty set can never equal the expected codes, so a renamed heading in the README makes the
  // test fail instead of passing without checks.
  if (begin == std::string::npos || end == std::string::npos) return {};
  std::string reference = readme.substr(begin, end - begin);
  const std::regex span("`([^`]+)`");
  // !N has no O and no U, and @D has no B, because those figures have no holder or date of their
  // own. The optional % is taken whenever present, so "#A%" is collected as a code distinct from
  // "#A".
  const std::regex code("!V[A-U]|!N[A-NP-T]|@V[A-L]|@D[AC-L]|#[A-M]%?");
  std::set<std::string> codes;
  for (auto s = std::sregex_iterator(reference.begin(), reference.end(), span);
       s != std::sregex_iterator(); ++s) {
    // The text needs a variable of its own, since the inner iterator refers to it for as long as
    // the loop runs.
    std::string text = (*s)[1];
    for (auto c = std::sregex_iterator(text.begin(), text.end(), code);
         c != std::sregex_iterator(); ++c) {
      codes.insert(c->str());
    }
  }
  return codes;
}

std::string CopiedTemplateText() {
  std::string text;
  for (const char* name :
       {"TOPTEN.TPL", "DAILY.TPL", "SYSTEM.TPL", "LAST30.TPL", "CHARTS.TPL"}) {
    std::istringstream in(fixture::ReadFile(kSampleDir + "/" + name));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == ';') continue;
      if ((line[0] == '%' || line[0] == '^') && line.size() > 1 &&
          std::isdigit(static_cast<unsigned char>(line[1]))) {
        continue;
      }
      for (char& c : line) c = static_cast<char>(std::toupper(c));
      text += line + "\n";
    }
  }
  return text;
}

TEST(SampleTemplates, ShowEveryCodeOfTheReadmeReference) {
  // The list is spelled out a second time here, apart from the README and the pattern that reads
  // it. A new code therefore has to be added to this list, to the pattern, to the README and to a
  // sample template.
  std::set<std::string> all = {"#A%", "#B%"};
  auto add = [&](char start, char kind, const std::string& letters) {
    for (char l : letters) all.insert(std::string{start, kind, l});
  };
  add('!', 'V', "ABCDEFGHIJKLMNOPQRSTU");
  add('!', 'N', "ABCDEFGHIJKLMNPQRST");
  add('@', 'V', "ABCDEFGHIJKL");
  add('@', 'D', "ACDEFGHIJKL");
  for (char l : std::string("ABCDEFGHIJKLM")) all.insert(std::string{'#', l});

  std::set<std::string> documented = ReadmeReferenceCodes();
  EXPECT_EQ(all, documented) << "the README's reference lacks or adds codes";

  std::string templates = CopiedTemplateText();
  for (const std::string& code : documented) {
    EXPECT_NE(std::string::npos, templates.find(code))
        << code << " is documented but no sample template shows it";
  }
  // The places, sums and averages and the right-aligned width: each form
  // documented in the reference and shown by a sample template.
  std::string readme =
      fixture::ReadFile(std::string(KSRK_SOURCE_DIR) + "/README.md");
  // Runs on to the end of the README, past the heading where ReadmeReferenceCodes stops, so forms
  // described in later sections count as documented too.
  const std::string reference =
      readme.substr(readme.find("### Substitution codes"));
  for (const char* form :
       {R"(!V\d{1,2}[A-T])", R"(!N\d{1,2}[A-NP-T])", R"(@V\d{1,2}[A-L])",
        R"(@D\d{1,2}[AC-L])", R"(!V\+[A-R])", R"(!V/[A-R])", R"(@V\+[AC-L])",
        R"(@V/[A-L])", R"(\{>\d)"}) {
    // The form must stand within one pair of backticks. In the templates, which have no such
    // quoting, the bare form is enough.
    const std::regex pattern(std::string("`[^`]*") + form + "[^`]*`");
    EXPECT_TRUE(std::regex_search(reference, pattern))
        << form << " is not documented";
    EXPECT_TRUE(std::regex_search(templates, std::regex(form)))
        << form << " is documented but no sample template shows it";
  }
  // Every date style after both kinds of date code, and a width code after
  // each kind of code.
  for (const char* shown :
       {"@DAD", "@DAM", "@DAT", "@DAY", "#HD", "#HM", "#HT", "#HY", "#MT",
        "#MD", "#MY", "!NA{", "!VS{", "@VA{", "@DAT{", "#A{"}) {
    EXPECT_NE(std::string::npos, templates.find(shown)) << shown;
  }
}

}  // namespace

namespace {

// A sysop editing the sample files learns which line is wrong and why.
TEST(SampleFiles, BadLinesAreReportedWithTheirLineNumber) {
  // Five columns of personal data and 14 counters make the 19 fields named in the error below.
  // Derived letters such as D and O have no column.
  const std::string kUserHeader =
      "name,birth_date,sex,flags,level,A,B,C,E,F,G,H,J,K,M,N,P,Q,R\n";
  // The counters run from 1 to 14, so a column read into its neighbour's field gives a wrong
  // number; A and R at the two ends are checked.
  const std::string kUser =
      "Ann,01/02/70,F,0,20,1,2,3,4,5,6,7,8,9,10,11,12,13,14\n";
  struct Case {
    std::string users;
    std::string error;  // expected at the end of the message; "" = fine
  };
  const Case kCases[] = {
      {kUserHeader + "# a comment\n\n" + kUser, ""},
      {kUserHeader + kUser + "Bob,01/02/70,M,0,20,1\n",
       "users.csv:3: 6 fields, "
       "the header has 19"},
      {"name,birth_date,sex,flags,level,A\n" + kUser, "no column \"B\""},
      {kUserHeader + "Ann,01/02/70,F,0,256,1,2,3,4,5,6,7,8,9,10,11,12,13,14\n",
       "users.csv:2: column level: \"256\" is not a number from 0 to 255"},
      {kUserHeader +
           "Ann,01/02/70,F,0,20,65536,2,3,4,5,6,7,8,9,10,11,12,13,14\n",
       "column A: \"65536\" is not a number from 0 to 65535"},
      {kUserHeader + "Ann,01/02/70,F,0,20,1,2,3,x,5,6,7,8,9,10,11,12,13,14\n",
       "column E: \"x\" is not a number from -2147483648 to 2147483647"},
      {kUserHeader + "Ann,01/02/1970,F,0,20,1,2,3,4,5,6,7,8,9,10,11,12,13,14\n",
       "a birth date has at most 8 characters (MM/DD/YY)"},
      {kUserHeader + "Ann,01/02/70,FM,0,20,1,2,3,4,5,6,7,8,9,10,11,12,13,14\n",
       "the sex is one letter, or empty for a blank"},
  };
  fixture::TempDir dir;
  for (const Case& c : kCases) {
    fixture::WriteFile(dir.File("users.csv"), c.users);
    std::vector<fixture::UserFields> users;
    std::string error;
    bool ok = tools::ReadSampleUsers(dir.File("users.csv"), &users, &error);
    EXPECT_EQ(c.error.empty(), ok) << c.users << error;
    if (c.error.empty()) {
      ASSERT_EQ(1u, users.size());
      EXPECT_EQ("Ann", users[0].name);
      EXPECT_EQ('F', users[0].sex);
      EXPECT_EQ(20, users[0].securityLevel);
      EXPECT_EQ(1, users[0].a);
      EXPECT_EQ(14, users[0].r);
    } else {
      // Just the end is compared, so the message may begin with the path of the temporary file.
      // The size is tested first because the subtraction would wrap for a shorter message.
      EXPECT_TRUE(error.size() >= c.error.size() &&
                  error.compare(error.size() - c.error.size(), c.error.size(),
                                c.error) == 0)
          << error;
    }
  }
}

TEST(SampleFiles, SettingsNeedEveryKeyAndKnowNoOther) {
  fixture::TempDir dir;
  // The counter of -1 shows that negative values are accepted. In the last case the value out of
  // range is reported with its line, although the other two keys are missing as well.
  const std::pair<const char*, const char*> kCases[] = {
      {"data_directory = K:\\DATA\\\nmultinode = 0\nsystem_counter = -1\n", ""},
      {"data_directory = K:\\DATA\\\nmultinode = 0\n",
       "data_directory, multinode and system_counter are needed"},
      {"data_directory = K:\\DATA\\\nmultinode = 0\nsystem_counter = 1\n"
       "colour = 3\n",
       "system.cfg:4: unknown key \"colour\""},
      {"multinode = 300\n",
       "system.cfg:1: multinode is a number from 0 to 255"},
  };
  for (auto [text, expected] : kCases) {
    fixture::WriteFile(dir.File("system.cfg"), text);
    tools::SampleSettings settings;
    std::string error;
    bool ok =
        tools::ReadSampleSettings(dir.File("system.cfg"), &settings, &error);
    EXPECT_EQ(std::string(expected).empty(), ok) << text << error;
    if (ok) {
      EXPECT_EQ("K:\\DATA\\", settings.dataDirectory);
      EXPECT_EQ(-1, settings.systemCounter);
    } else {
      EXPECT_NE(std::string::npos, error.find(expected)) << error;
    }
  }
}

}  // namespace

// The sample board can be made on any drive letter: its data folder lands
// below the folder that stands for the drive, and ksrk runs on it there.
TEST(SampleFiles, TheBoardCanLieOnAnyDrive) {
  fixture::TempDir sample, board;
  // Works on a copy, so that system.cfg can be replaced without touching the sample folder in the
  // source tree.
  for (const auto& entry : std::filesystem::directory_iterator(kSampleDir)) {
    std::filesystem::copy(entry.path(),
                          sample.File(entry.path().filename().string()));
  }
  // The drive letter is in lower case here and in upper case in the environment of the run below,
  // so both spellings have to mean the same drive.
  fixture::WriteFile(sample.File("system.cfg"),
                     "data_directory = d:\\BOARD\\DATA\\\nmultinode = 0\n"
                     "system_counter = 5\n");
  std::string error;
  ASSERT_TRUE(tools::MakeSampleBbs(sample.path(), board.path(), &error))
      << error;
  // The drive letter is dropped and the rest of the path is laid out below the board's folder,
  // each backslash separating two folders.
  EXPECT_TRUE(fixture::FileExists(board.File("BOARD/DATA/USERS.DAT")));
  fixture::RunResult result =
      fixture::RunKsrk({"-@SAMPLE.LST"}, board.path(),
                       {"KS=D:", "KSRK_DRIVE_D=" + board.path()});
  EXPECT_EQ(0, result.exitCode) << result.output << result.errors;

  // A path without a drive letter cannot be placed below a drive's folder, so making the board
  // must fail and say why.
  fixture::WriteFile(sample.File("system.cfg"),
                     "data_directory = BOARD\\DATA\\\nmultinode = 0\n"
                     "system_counter = 5\n");
  EXPECT_FALSE(tools::MakeSampleBbs(sample.path(), board.path(), &error));
  EXPECT_NE(std::string::npos, error.find("must lie on a drive")) << error;
}
