/*
 * Builds the whole HTML page as one string: a header, the key figures, a chart for each daily
 * counter and a ranked table for each caller counter that has entries. ReportPage wraps the
 * sources in a Page, which the sections read. Shown figures come through Page::Code, which expands
 * bulletin codes, while chart columns and bar lengths are taken straight from the statistics. Text
 * of the board is converted from code page 437 and escaped on its way into the markup. The style
 * sheet is embedded, and the policy in the head carries its hash, so both must be made from the
 * same kStyle.
 */
#include "report/report_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bulletin/codes.h"
#include "bulletin/names.h"
#include "report/day_chart.h"
#include "report/sha256.h"
#include "text/glyphs.h"
#include "text/title.h"
#include "view/html.h"

namespace report {
namespace {

// One style sheet for the whole page. The colours are variables that the
// dark scheme and the printer set anew; the grids give one column on a
// phone and more where they fit.
constexpr std::string_view kStyle =
    ":root{color-scheme:light dark;--bg:#ffffff;--fg:#1c1c21;--muted:#5d5d6a;"
    "--line:#d5d5de;--card:#f3f3f6;--bar:#2166c4;--mean:#d2430f}"
    "@media (prefers-color-scheme:dark){:root{--bg:#121216;--fg:#ececf1;"
    "--muted:#a6a6b3;--line:#383842;--card:#1c1c23;--bar:#5ea3ff;"
    "--mean:#ff8c4d}}"
    "*{box-sizing:border-box}"
    "html{-webkit-text-size-adjust:100%;text-size-adjust:100%}"
    "body{margin:0;background:var(--bg);color:var(--fg);"
    "font:16px/1.45 system-ui,-apple-system,\"Segoe UI\",Roboto,"
    "\"DejaVu Sans\",sans-serif}"
    "main{max-width:1240px;margin:0 auto;padding:16px}"
    "h1{font-size:1.6rem;line-height:1.2;margin:0 0 .2em}"
    "h2{font-size:1.25rem;margin:1.4em 0 .5em}"
    "p{margin:.3em 0}.muted{color:var(--muted)}"
    ".empty{color:var(--muted);font-style:italic}"
    "dl.figures{display:grid;gap:8px;margin:12px 0 0;"
    "grid-template-columns:repeat(auto-fill,minmax(150px,1fr))}"
    "dl.figures div{background:var(--card);border-radius:6px;"
    "padding:8px 12px}"
    "dl.figures dt{color:var(--muted);font-size:.85rem}"
    "dl.figures dd{margin:0;font-size:1.35rem;font-weight:600;"
    "font-variant-numeric:tabular-nums;overflow-wrap:anywhere}"
    "dl.figures dd small{display:block;font-size:.8rem;font-weight:400;"
    "color:var(--muted)}"
    ".grid{display:grid;gap:16px;"
    "grid-template-columns:repeat(auto-fill,minmax(min(100%,480px),1fr))}"
    "figure{margin:0;background:var(--card);border-radius:6px;padding:10px;"
    "min-width:0}"
    "figcaption{font-weight:600;margin-bottom:4px}"
    "figcaption span{font-weight:400;color:var(--muted)}"
    "svg.chart{display:block;width:100%;height:auto}"
    ".chart text{font-size:13px;fill:var(--muted);font-family:inherit}"
    ".chart .rule line{stroke:var(--line);stroke-width:1}"
    ".chart .axis{stroke:var(--muted);stroke-width:1}"
    ".chart .narrow{display:none}"
    ".chart .day{fill:var(--bar)}.chart .day:hover{fill:var(--mean)}"
    ".chart .mean{fill:none;stroke:var(--mean);stroke-width:2.5;"
    "stroke-linejoin:round}"
    ".key{display:inline-block;width:1.6em;height:.35em;"
    "vertical-align:middle;border-radius:2px}"
    ".key.day{background:var(--bar)}.key.mean{background:var(--mean)}"
    "table{border-collapse:collapse;width:100%;background:var(--card);"
    "border-radius:6px}"
    "caption{text-align:left;font-weight:600;padding:0 0 4px}"
    "th,td{padding:3px 8px;text-align:left;border-bottom:1px solid "
    "var(--line);vertical-align:middle}"
    "th{font-size:.85rem;color:var(--muted);font-weight:400}"
    "td.caller{overflow-wrap:anywhere}"
    ".n{text-align:right;font-variant-numeric:tabular-nums;"
    "white-space:nowrap}"
    "td.bar{width:30%;min-width:60px}"
    "svg.bar{display:block;width:100%;height:.75em}"
    "svg.bar rect{fill:var(--bar)}"
    "footer{margin-top:2em;font-size:.85rem;color:var(--muted)}"
    "@media (max-width:480px){main{padding:10px}h1{font-size:1.35rem}"
    "th,td{padding:3px 4px}.chart text{font-size:17px}"
    ".chart .wide{display:none}.chart .narrow{display:inline}}"
    "@media print{:root{--bg:#ffffff;--fg:#000000;--muted:#444444;"
    "--line:#bbbbbb;--card:#ffffff;--bar:#1f5fb4;--mean:#c0392b}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "body{font-size:10pt}main{max-width:none;padding:0}"
    "figure,table,dl.figures div{break-inside:avoid}"
    "figure,table{border:1px solid var(--line)}}";

// What the board's counters count, as the Kestrane BBS fills them.
struct Counter {
  // Serves twice: DateIndex or HolderIndex turns it into an array index, and it ends the codes
  // that fetch the counter's figures, such as "@VC" or "!V1A".
  char letter;
  // Plain text, not markup; it is escaped where it enters the page.
  const char* label;
};
// A letter has a meaning only within its own table: 'A' is minutes here but calls in
// kUserCounters. The order is that of the charts on the page. Letters must be capitals and differ
// from each other, since ChartFigure makes the charts' ids from them.
constexpr Counter kDailyCounters[] = {{'C', "Calls"},
                                      {'A', "Minutes in use"},
                                      {'D', "Messages posted"},
                                      {'E', "Uploads"},
                                      {'F', "Downloads"},
                                      {'G', "New users"},
                                      {'H', "E-mail sent"},
                                      {'I', "Door sessions"},
                                      {'J', "Pages to the sysop"},
                                      {'K', "Kilobytes uploaded"},
                                      {'L', "Kilobytes downloaded"}};
// The order is that of the tables on the page; TopLists leaves out a counter whose ranking is
// empty.
constexpr Counter kUserCounters[] = {{'A', "Calls"},
                                     {'Q', "Messages posted"},
                                     {'B', "Files uploaded"},
                                     {'C', "Files downloaded"},
                                     {'N', "Minutes on-line"},
                                     {'M', "Messages read"},
                                     {'P', "E-mail sent"},
                                     {'E', "Kilobytes uploaded"},
                                     {'F', "Kilobytes downloaded"},
                                     {'G', "Door sessions"},
                                     {'H', "Door minutes"},
                                     {'J', "File points earned"},
                                     {'K', "File points spent"},
                                     {'D', "Messages per call"},
                                     {'I', "Minutes per door session"},
                                     {'L', "Points spent per earned"},
                                     {'R', "Calls today"}};

// Takes UTF-8 that has not been escaped yet; a second pass would escape the ampersands of the
// first and show them to the reader.
std::string Escaped(std::string_view utf8) {
  std::string out;
  view::AppendHtmlEscaped(&out, utf8);
  return out;
}

// A text of the board (a name, a date) for the page.
std::string BoardText(std::string_view code_page_437) {
  // The conversion comes first, because Escaped works on UTF-8.
  return Escaped(text::Utf8FromCodePage437(code_page_437));
}

// What the section builders share while one page is made. It holds the sources by reference, so
// they must outlive it. One set of name tables serves all the codes of the page.
struct Page {
  const ReportSources& sources;
  bulletin::NameTables names;

  // What the code shows in a bulletin of the same run.
  std::string Code(std::string_view code) const {
    // The result comes back converted and escaped, so callers put it into the markup as it is and
    // must not escape it again.
    const bulletin::CodeSources codes{sources.stats, sources.system,
                                      sources.job, names};
    return BoardText(bulletin::CodeText(code, codes, sources.now).view());
  }
  const bbsdata::UserSection& users() const { return sources.stats.user; }
  const bbsdata::HistorySection& days() const { return sources.stats.history; }
};

// Pads with a zero: 7 gives "07". The remainder drops higher digits, so 123 would give "23", and
// it keeps the text within the buffer.
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// A stored MM/DD/YY date with its century (80 to 99 are 19xx, the rest
// 20xx), as MM/DD/YYYY; any other text as it stands.
std::string FullDate(std::string_view stored) {
  const auto digit = [&](size_t i) {
    return stored[i] >= '0' && stored[i] <= '9';
  };
  // The size is tested first, and || stops there, so that digit never reads past the end. Only the
  // shape is checked: 99/99/24 passes and becomes 99/99/2024.
  if (stored.size() != 8 || stored[2] != '/' || stored[5] != '/' || !digit(0) ||
      !digit(1) || !digit(3) || !digit(4) || !digit(6) || !digit(7)) {
    // The one branch that needs converting, as the dates built below hold nothing but digits and
    // slashes. Neither result is escaped; that is left to the caller.
    return text::Utf8FromCodePage437(stored);
  }
  // The border lies between 79 and 80: 12/31/79 becomes 12/31/2079, and 01/01/80 becomes
  // 01/01/1980.
  const int year = (stored[6] - '0') * 10 + (stored[7] - '0');
  return std::string(stored.substr(0, 6)) + (year >= 80 ? "19" : "20") +
         std::string(stored.substr(6));
}

// The label is plain text and is escaped here, while value and note go in as finished markup, such
// as Page::Code returns. An empty note leaves no small line.
std::string Figure(std::string_view label, const std::string& value,
                   const std::string& note = "") {
  std::string out = "<div><dt>" + Escaped(label) + "</dt><dd>" + value;
  if (!note.empty()) out += "<small>" + note + "</small>";
  return out + "</dd></div>";
}

// Who and which days the statistics count, in words.
std::string CountedText(const bulletin::BulletinJob& job) {
  // Returns finished markup: the date is escaped by BoardText, and the rest is numbers and fixed
  // words.
  std::string who =
      "callers above level " + std::to_string(job.lowSecurityLevel);
  // A high level of 0 stands for no upper limit. Levels 10 and 0 read "callers above level 10";
  // levels 10 and 100 add "and below level 100".
  if (job.highSecurityLevel != 0) {
    who += " and below level " + std::to_string(job.highSecurityLevel);
  }
  // Despite its name, the date is worded as the first day that counts, and an empty one as no
  // limit at all.
  const std::string days =
      job.dateToIgnore.empty()
          ? "every day of the history"
          : "the days from " + BoardText(job.dateToIgnore.view()) + " on";
  return "Counting " + who + ", and " + days + ".";
}

std::string Headline(const Page& page) {
  std::string out = "<dl class=\"figures\">";
  // The number of callers is shown even when it is 0; only the shares of M and F go, as there is
  // nobody to share among.
  out += Figure("Callers counted", page.Code("#C"),
                page.users().countedUsers == 0
                    ? ""
                    : "M " + page.Code("#A%") + ", F " + page.Code("#B%"));
  // Averages over callers need at least one of them, so the whole group is left out when none was
  // counted.
  if (page.users().countedUsers > 0) {
    out +=
        Figure("Average age", page.Code("!VU"),
               "youngest " + page.Code("!VS") + ", oldest " + page.Code("!VT"));
    out += Figure("Calls of these callers", page.Code("!V+A"),
                  page.Code("!V/A") + " a caller");
    out += Figure("Messages they posted", page.Code("!V+Q"),
                  page.Code("!V+D") + " a call");
  }
  out += Figure("Days counted", page.Code("#D"));
  // Hangs on the days alone, so these figures can appear without a counted caller, and those above
  // without a counted day.
  if (page.days().dayCount > 0) {
    out += Figure("Calls", page.Code("@V+C"), page.Code("@V/C") + " a day");
    out += Figure("Messages posted", page.Code("@V+D"),
                  page.Code("@V/D") + " a day");
    out += Figure("Uploads", page.Code("@V+E"), page.Code("@V/E") + " a day");
    out += Figure("Downloads", page.Code("@V+F"), page.Code("@V/F") + " a day");
    out += Figure("In use", page.Code("@V/B"), "of the day on average");
  }
  return out + "</dl>";
}

std::string ChartFigure(const Page& page, const Counter& counter) {
  DayChart chart;
  // In ASCII a small letter is 32 above its capital, so 'C' gives "day-c". The id holds only
  // letters and a hyphen, as DayChartSvg writes it unescaped.
  chart.id = std::string("day-") + static_cast<char>(counter.letter + 32);
  chart.label = counter.label;
  // Only the chart of calls has the mean line; the key below the chart hangs on the same flag.
  chart.meanLine = counter.letter == 'C';
  // The same index finds the counter in each day's values and, for the caption, the date of its
  // greatest value.
  const int index = bbsdata::DateIndex(counter.letter);
  // The days are taken over in the order the history holds them, which has to be oldest first for
  // the time axis and the means to be right.
  for (const bbsdata::CountedDay& day : page.days().days) {
    chart.days.push_back(
        ChartDay{FullDate(day.date.view()), day.values[index]});
  }
  // The greatest value in this caption comes through a bulletin code, while DayChartSvg looks for
  // its own among the days to set the axis. FullDate returns plain text, hence the Escaped around
  // it; Page::Code needs none.
  std::string out = "<figure><figcaption>" + Escaped(counter.label) +
                    " <span>a day; the most " +
                    page.Code(std::string("@V") + counter.letter) + " on " +
                    Escaped(FullDate(page.days().dates[index].view())) +
                    "</span></figcaption>" + DayChartSvg(chart);
  if (chart.meanLine) {
    out +=
        "<p class=\"muted\"><span class=\"key day\"></span> a day "
        "<span class=\"key mean\"></span> the mean of 7 days</p>";
  }
  return out + "</figure>";
}

std::string History(const Page& page) {
  std::string out = "<section><h2>Day by day</h2>";
  // Both are tested because the charts are drawn from the day records, and a count alone gives
  // them nothing to draw.
  if (page.days().dayCount <= 0 || page.days().days.empty()) {
    return out +
           "<p class=\"empty\">No day of the history was counted, so there "
           "is nothing to chart yet.</p></section>";
  }
  out += "<div class=\"grid\">";
  for (const Counter& counter : kDailyCounters) {
    out += ChartFigure(page, counter);
  }
  return out + "</div></section>";
}

// A bar as long against the row as value is against the leader's.
std::string RowBar(double value, double leader) {
  // The bar's box is 100 wide, so the share in percent is the width: 30 against a leader of 40
  // gives 75.0. A leader of 0 or less gives an empty bar rather than a division by zero.
  const double share =
      leader > 0 ? std::clamp(value / leader * 100, 0.0, 100.0) : 0;
  // After the clamp the longest text is "100.0", which fits with room to spare.
  char width[16];
  std::snprintf(width, sizeof width, "%.1f", share);
  return std::string(
             "<svg class=\"bar\" viewBox=\"0 0 100 10\" "
             "preserveAspectRatio=\"none\" aria-hidden=\"true\">"
             "<rect width=\"") +
         width + "\" height=\"10\"/></svg>";
}

std::string TopList(const Page& page, const Counter& counter) {
  // Caller counters are looked up with HolderIndex; DateIndex belongs to the daily ones, whose
  // letters mean other things.
  const bbsdata::UserRanking& ranking =
      page.users().rankings[bbsdata::HolderIndex(counter.letter)];
  // A ranking can be shorter than the places asked for: 3 ranked callers and 10 places give 3
  // rows.
  const int rows = std::min(ranking.size, page.sources.places);
  std::string out = "<table><caption>" + Escaped(counter.label) +
                    "</caption><thead><tr><th class=\"n\">Place</th>"
                    "<th>Caller</th><th class=\"n\">" +
                    Escaped(counter.label) +
                    "</th><th>Against the first</th></tr></thead><tbody>";
  // Places count from 1 in the codes but from 0 in the array. Place 2 of 'Q' is fetched with
  // "!N2Q" and "!V2Q", and its bar sets places[1] against places[0]. The leader is read only
  // inside the loop, so an empty ranking is never touched.
  for (int place = 1; place <= rows; ++place) {
    const std::string p = std::to_string(place);
    const std::string code = std::string(1, counter.letter);
    out += "<tr><td class=\"n\">" + p + "</td><td class=\"caller\">" +
           page.Code("!N" + p + code) + "</td><td class=\"n\">" +
           page.Code("!V" + p + code) + "</td><td class=\"bar\">" +
           RowBar(bbsdata::ToReal(ranking.places[place - 1].value),
                  bbsdata::ToReal(ranking.places[0].value)) +
           "</td></tr>";
  }
  return out + "</tbody></table>";
}

std::string TopLists(const Page& page) {
  std::string out = "<section><h2>Top callers</h2>";
  // Told apart from the case further down, where callers were counted but none of them entered a
  // ranking.
  if (page.users().countedUsers == 0) {
    return out +
           "<p class=\"empty\">No caller was counted, so there is no top "
           "list yet.</p></section>";
  }
  // Gathered before the grid is opened, so that the page can still say in words that there is
  // nothing to list.
  std::string tables;
  for (const Counter& counter : kUserCounters) {
    if (page.users().rankings[bbsdata::HolderIndex(counter.letter)].size > 0) {
      tables += TopList(page, counter);
    }
  }
  if (tables.empty()) {
    return out +
           "<p class=\"empty\">No counted caller has a count above 0 yet."
           "</p></section>";
  }
  return out + "<div class=\"grid\">" + tables + "</div></section>";
}

// Returned unescaped; ReportPage does the escaping.
std::string Title(const ReportSources& sources) {
  if (sources.title.empty()) return "The board in figures";
  return view::CleanTitle(sources.title);
}

// The year is written in full and the other parts with two digits: 03/05/2024 09:07.
std::string NowText(const platform::LocalTime& now) {
  return TwoDigits(now.month) + "/" + TwoDigits(now.day) + "/" +
         std::to_string(now.year) + " " + TwoDigits(now.hour) + ":" +
         TwoDigits(now.minute);
}

}  // namespace

// Refuses whatever the page might load or run, except the one style sheet with this hash. A
// browser hashes the exact text between the style tags, so ReportPage must write kStyle there
// unchanged, without even an added line break. Style attributes on elements would be refused too;
// sizes and colours have to come from classes and SVG attributes.
std::string StylePolicy() {
  return "default-src 'none'; style-src 'sha256-" + Sha256Base64(kStyle) +
         "'; img-src 'none'; base-uri 'none'; form-action 'none'";
}

std::string ReportPage(const ReportSources& sources) {
  Page page{sources, {}};
  // Escaped once here for both places that show it, the page's title and its heading.
  const std::string title = Escaped(Title(sources));
  // The order in the head matters: a policy given in a meta element governs only what comes after
  // it, so it has to stand before the style element.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<meta http-equiv=\"Content-Security-Policy\" "
      "content=\"" +
      StylePolicy() + "\">\n<meta name=\"generator\" content=\"" +
      Escaped(text::kTitleLine) + "\">\n<title>" + title + "</title>\n<style>" +
      std::string(kStyle) + "</style>\n</head>\n<body>\n<main>\n<header><h1>" +
      title + "</h1><p class=\"muted\">" + CountedText(sources.job) +
      " Made on " + NowText(sources.now) + ".</p></header>\n";
  // Each section returns complete elements, with its own text for the case that nothing was
  // counted, so they can be joined without further tests.
  out += Headline(page) + "\n" + History(page) + "\n" + TopLists(page) + "\n";
  out += "<footer>Made by " + Escaped(text::kTitleLine) +
         " from the board's own files.</footer>\n</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace report
