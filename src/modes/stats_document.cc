#include "modes/stats_document.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "bbsdata/stats_table.h"
#include "bulletin/code_table.h"
#include "bulletin/codes.h"
#include "bulletin/field_format.h"
#include "bulletin/names.h"
#include "text/characters.h"
#include "text/glyphs.h"
#include "text/title.h"

namespace modes {
namespace {

// A member of an object: its name and its value, already as JSON.
using Member = std::pair<std::string, std::string>;

std::string Indent(int depth) { return std::string(2 * depth, ' '); }

// The object at nesting depth `depth` (its members one level deeper).
std::string Object(const std::vector<Member>& members, int depth) {
  std::string json = "{";
  for (size_t i = 0; i < members.size(); ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += Indent(depth + 1) + JsonString(members[i].first) + ": " +
            members[i].second;
  }
  json += "\n" + Indent(depth) + "}";
  return json;
}

// The array at nesting depth `depth` of items already as JSON (each one
// level deeper).
std::string Array(const std::vector<std::string>& items, int depth) {
  if (items.empty()) return "[]";
  std::string json = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    json += i == 0 ? "\n" : ",\n";
    json += Indent(depth + 1) + items[i];
  }
  return json + "\n" + Indent(depth) + "]";
}

// A number as a code shows it ("1537", "-1", "1.2", "48.8%"): the digits
// make a JSON number as they stand, once a share's "%" is gone.
std::string NumberFrom(std::string_view shown) {
  if (!shown.empty() && shown.back() == '%') shown.remove_suffix(1);
  size_t i = (!shown.empty() && shown[0] == '-') ? 1 : 0;
  size_t digits = 0;
  while (i < shown.size() && text::IsDigit(shown[i])) ++i, ++digits;
  bool well_formed = digits > 0 && (digits == 1 || shown[i - digits] != '0');
  if (well_formed && i < shown.size() && shown[i] == '.') {
    size_t decimals = 0;
    for (++i; i < shown.size() && text::IsDigit(shown[i]); ++i) ++decimals;
    well_formed = decimals > 0;
  }
  // Formatting only ever gives such numbers; anything else is no number.
  if (!well_formed || i != shown.size()) return "null";
  return std::string(shown);
}

class Codes {
 public:
  explicit Codes(const StatsDocumentSources& sources)
      : sources_{sources.stats, sources.system, sources.job, names_},
        now_(sources.now) {}

  std::string Number(std::string_view code) const {
    return NumberFrom(bulletin::CodeText(code, sources_, now_).view());
  }
  std::string String(std::string_view code) const {
    return JsonString(text::Utf8FromCodePage437(
        bulletin::CodeText(code, sources_, now_).view()));
  }

 private:
  bulletin::NameTables names_;  // the document shows no names of months
  bulletin::CodeSources sources_;
  platform::LocalTime now_;
};

std::string Code(char start, char kind, char letter) {
  return std::string{start, kind, letter};
}

// The code of a place, a total ("+") or an average ("/"): "!V3A", "@V+C".
std::string Code(char start, char kind, std::string_view selector,
                 char letter) {
  std::string code{start, kind};
  code += selector;
  code += letter;
  return code;
}

// Whether the text is a code of its own, as a template would take it.
bool IsCode(const std::string& code) {
  const text::Text line(code);
  const bulletin::Code found = bulletin::CodeAt(line, 1);
  return found.family != bulletin::CodeFamily::kNone &&
         found.length == static_cast<int>(code.size());
}

// Every counter of the user at a place of a user counter, as the row codes
// show them ("!R3AQ"), keyed by letter.
std::string HolderCounters(const Codes& codes, const std::string& place,
                           char letter, int depth) {
  std::vector<Member> members;
  for (char counter : bulletin::kRowCounterLetters) {
    const std::string code = "!R" + place + letter + counter;
    members.emplace_back(std::string(1, counter), codes.Number(code));
  }
  return Object(members, depth);
}

// The places 1 to `places` that have an entry, in order, each its place,
// and the value and the holder (or date) that its place codes show.
std::string Places(const Codes& codes, char start, char holder_kind,
                   char letter, char holder, int size, int places,
                   std::string_view holder_name, int depth) {
  std::vector<std::string> items;
  const int shown = size < places ? size : places;
  for (int place = 1; place <= shown; ++place) {
    const std::string key = std::to_string(place);
    std::vector<Member> entry = {
        {"place", key},
        {"value", codes.Number(Code(start, 'V', key, letter))},
        {std::string(holder_name),
         codes.String(Code(start, holder_kind, key, holder))}};
    if (start == '!') {
      entry.emplace_back("counters",
                         HolderCounters(codes, key, letter, depth + 2));
    }
    items.push_back(Object(entry, depth + 1));
  }
  return Array(items, depth);
}

// The total and the average of a counter, where the codes have them.
void AddTotals(const Codes& codes, char start, char letter,
               std::vector<Member>* members) {
  const std::string total = Code(start, 'V', "+", letter);
  const std::string average = Code(start, 'V', "/", letter);
  if (IsCode(total)) members->emplace_back("total", codes.Number(total));
  if (IsCode(average)) members->emplace_back("average", codes.Number(average));
}

// The counters of one family (start '!' the user counters, '@' the daily
// ones), each its value, its holder (or date, as holder_kind and
// holder_name say), its places, its total and its average. holder_of
// gives the letter whose holder a counter shows, size_of the entries of
// that letter's ranking.
template <typename HolderOf, typename SizeOf>
std::string Counters(const Codes& codes, char start, char holder_kind,
                     std::string_view letters, std::string_view holder_name,
                     HolderOf holder_of, SizeOf size_of, int places,
                     int depth) {
  std::vector<Member> members;
  for (size_t i = 0; i < letters.size(); ++i) {
    const char letter = letters[i];
    const char holder = holder_of(letter);
    std::vector<Member> counter = {
        {"value", codes.Number(Code(start, 'V', letter))},
        {std::string(holder_name),
         codes.String(Code(start, holder_kind, holder))},
        {"places", Places(codes, start, holder_kind, letter, holder,
                          size_of(holder), places, holder_name, depth + 2)}};
    AddTotals(codes, start, letter, &counter);
    members.emplace_back(letters.substr(i, 1), Object(counter, depth + 1));
  }
  return Object(members, depth);
}

std::string UserCounters(const Codes& codes, const bbsdata::UserSection& user,
                         int places, int depth) {
  return Counters(
      codes, '!', 'N', "ABCDEFGHIJKLMNOPQR", "holder",
      // O is N in units of 60 and has N's holder.
      [](char letter) { return letter == 'O' ? 'N' : letter; },
      [&user](char holder) {
        return user.rankings[bbsdata::HolderIndex(holder)].size;
      },
      places, depth);
}

std::string DailyCounters(const Codes& codes,
                          const bbsdata::HistorySection& history, int places,
                          int depth) {
  return Counters(
      codes, '@', 'D', "ABCDEFGHIJKL", "date",
      // B is A's share of a day and has A's date.
      [](char letter) { return letter == 'B' ? 'A' : letter; },
      [&history](char day) {
        return history.rankings[bbsdata::DateIndex(day)].size;
      },
      places, depth);
}

// The youngest (S) or the oldest (T): the leader and the places.
std::string Age(const Codes& codes, const bbsdata::UserSection& user,
                char letter, int places, int depth) {
  const char value[] = {'!', 'V', letter, '\0'};
  const char holder[] = {'!', 'N', letter, '\0'};
  return Object(
      {{"value", codes.Number(value)},
       {"holder", codes.String(holder)},
       {"places", Places(codes, '!', 'N', letter, letter,
                         user.rankings[bbsdata::HolderIndex(letter)].size,
                         places, "holder", depth + 1)}},
      depth);
}

// A stored MM/DD/YY date as YYYY-MM-DD (80 to 99 are 19xx, the other
// years 20xx); null when the stored text is no such date.
std::string IsoDate(std::string_view stored) {
  if (stored.size() != 8 || stored[2] != '/' || stored[5] != '/') {
    return "null";
  }
  for (size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!text::IsDigit(stored[i])) return "null";
  }
  const bool last_century = stored[6] >= '8';
  return "\"" + std::string(last_century ? "19" : "20") +
         std::string(stored.substr(6, 2)) + "-" +
         std::string(stored.substr(0, 2)) + "-" +
         std::string(stored.substr(3, 2)) + "\"";
}

// The counted days, oldest first: each its date and its value of every
// daily counter, B as A's share of the day as "@VB" shows it.
std::string Days(const bbsdata::HistorySection& history, int depth) {
  std::vector<std::string> items;
  items.reserve(history.days.size());
  for (const bbsdata::CountedDay& day : history.days) {
    std::vector<Member> members = {
        {"date", IsoDate(day.date.view())},
        {"storedDate", JsonString(text::Utf8FromCodePage437(day.date.view()))}};
    for (char letter : std::string_view("ABCDEFGHIJKL")) {
      const std::string name(1, letter);
      if (letter == 'B') {
        members.emplace_back(
            name, NumberFrom(bulletin::PercentText(
                                 day.values[bbsdata::DateIndex('A')], 1440)
                                 .view()));
      } else {
        members.emplace_back(
            name, std::to_string(day.values[bbsdata::DateIndex(letter)]));
      }
    }
    items.push_back(Object(members, depth + 1));
  }
  return Array(items, depth);
}

std::string LocalTimeText(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d",
                t.year % 10000, t.month % 100, t.day % 100, t.hour % 100,
                t.minute % 100, t.second % 100);
  return text;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        json += "\\\"";
        continue;
      case '\\':
        json += "\\\\";
        continue;
      case '\n':
        json += "\\n";
        continue;
      case '\r':
        json += "\\r";
        continue;
      case '\t':
        json += "\\t";
        continue;
      // Escaped so that the document can stand inside a page's script.
      case '<':
      case '>':
      case '&':
        break;
      default:
        // U+2028 and U+2029 end lines in scripts.
        if (c == 0xe2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
            (text[i + 2] == '\xa8' || text[i + 2] == '\xa9')) {
          json += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
          i += 2;
          continue;
        }
        if (c >= 0x20) {
          json += static_cast<char>(c);
          continue;
        }
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", c);
    json += escape;
  }
  return json + "\"";
}

// The job's filters; a period and a floor of the ratios only where the job
// has them.
std::vector<Member> Filters(const Codes& codes,
                            const StatsDocumentSources& sources) {
  std::vector<Member> filters = {{"lowSecurityLevel", codes.Number("#K")},
                                 {"highSecurityLevel", codes.Number("#L")},
                                 {"dateToIgnore", codes.String("#M")}};
  if (sources.stats.user.period.active) {
    filters.push_back({"periodDays", std::to_string(sources.job.periodDays)});
    filters.push_back({"periodBase", codes.String("#N")});
    filters.push_back({"periodCovers", codes.Number("#O")});
  }
  if (sources.job.ratioFloor > 0) {
    filters.push_back({"ratioFloor", std::to_string(sources.job.ratioFloor)});
  }
  return filters;
}

std::string StatsDocument(const StatsDocumentSources& sources) {
  const Codes codes(sources);
  const int places = sources.places < 1    ? 1
                     : sources.places > 99 ? 99
                                           : sources.places;
  const auto path = [](std::string_view dos_text) {
    return JsonString(text::Utf8FromCodePage437(dos_text));
  };
  const std::vector<Member> document = {
      {"schemaVersion", "2"},
      {"generator", JsonString(text::kTitleLine)},
      {"generatedAt", JsonString(LocalTimeText(sources.now))},
      {"board",
       Object({{"mainDirectory", path(sources.settings.mainDirectory.view())},
               {"dataDirectory", path(sources.config.dataDirectory.view())},
               {"systemCounter", codes.Number("#E")},
               {"systemCounterShare", codes.Number("#J")}},
              1)},
      {"filters", Object(Filters(codes, sources), 1)},
      {"users", Object({{"counted", codes.Number("#C")},
                        {"male", codes.Number("#A")},
                        {"female", codes.Number("#B")},
                        {"maleShare", codes.Number("#A%")},
                        {"femaleShare", codes.Number("#B%")}},
                       1)},
      {"ages",
       Object({{"youngest", Age(codes, sources.stats.user, 'S', places, 2)},
               {"oldest", Age(codes, sources.stats.user, 'T', places, 2)},
               {"average", codes.Number("!VU")}},
              1)},
      {"history", Object({{"counted", codes.Number("#D")}}, 1)},
      {"userCounters", UserCounters(codes, sources.stats.user, places, 1)},
      {"dailyCounters", DailyCounters(codes, sources.stats.history, places, 1)},
      {"days", Days(sources.stats.history, 1)},
  };
  return Object(document, 0) + "\n";
}

}  // namespace modes
