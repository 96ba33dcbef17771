#include "report/report_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "report/sha256.h"

#if defined(KSRK_HAVE_LIBXML2)
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#endif

namespace report {
namespace {

// A board of three callers and four days; the leader of calls has a name
// that HTML would take for markup.
bbsdata::StatsTable SmallBoard() {
  bbsdata::StatsTable stats;
  bbsdata::UserSection& u = stats.user;
  u.countedUsers = 3;
  u.maleCount = 2;
  u.femaleCount = 1;
  bbsdata::UserRanking& calls = u.rankings[bbsdata::HolderIndex('A')];
  calls.size = 3;
  const char* const kNames[] = {"<Sysop> & Co", "Ann", "Bob"};
  const int64_t kCalls[] = {200, 150, 1};
  for (int i = 0; i < 3; ++i) {
    calls.places[i].value = kCalls[i];
    calls.places[i].name = kNames[i];
  }
  u.a = 200;
  u.holders[bbsdata::HolderIndex('A')] = kNames[0];
  bbsdata::HistorySection& h = stats.history;
  const char* const kDates[] = {"12/30/99", "12/31/99", "01/01/00", "1/2/00"};
  const int kDayCalls[] = {40, 0, 91, 12};
  for (int i = 0; i < 4; ++i) {
    bbsdata::CountedDay day;
    day.date = kDates[i];
    day.values[bbsdata::DateIndex('C')] = kDayCalls[i];
    day.values[bbsdata::DateIndex('A')] = 100 * i;
    h.days.push_back(day);
  }
  h.dayCount = 4;
  h.c_to_j[0] = 91;
  h.dates[bbsdata::DateIndex('C')] = "01/01/00";
  return stats;
}

std::string Page(const bbsdata::StatsTable& stats,
                 std::string_view title = "") {
  bbsdata::SystemRecord system;
  bulletin::BulletinJob job;
  job.lowSecurityLevel = 10;
  platform::LocalTime now{2026, 1, 31, 12, 0, 0, 6};
  return ReportPage(ReportSources{stats, system, job, now, title, 10});
}

// The page holds no script, no handler, no style attribute and nothing to
// fetch, and its policy allows its one style sheet by the sheet's hash.
TEST(ReportPage, IsSelfContainedAndAllowsItsStyleByHash) {
  const std::string page = Page(SmallBoard(), "Hall <of> Fame");
  for (const char* banned :
       {"<script", "style=", "src=", "href=", "url(", "@import",
        "http:", "https:", "<link", "<img", "<iframe"}) {
    EXPECT_EQ(std::string::npos, page.find(banned)) << banned;
  }
  EXPECT_FALSE(std::regex_search(page, std::regex("<[^>]*\\son[a-z]+=")));
  const size_t open = page.find("<style>");
  const size_t close = page.find("</style>");
  ASSERT_NE(std::string::npos, open);
  ASSERT_EQ(page.rfind("<style>"), open);  // one style sheet
  const std::string sheet = page.substr(open + 7, close - open - 7);
  EXPECT_NE(std::string::npos,
            page.find("style-src 'sha256-" + Sha256Base64(sheet) + "'"));
  EXPECT_NE(std::string::npos, page.find("default-src 'none'"));
  EXPECT_NE(std::string::npos, page.find(StylePolicy()));
  EXPECT_NE(std::string::npos,
            page.find("<title>Hall &lt;of&gt; Fame</title>"));
  EXPECT_NE(std::string::npos, page.find("prefers-color-scheme:dark"));
  EXPECT_NE(std::string::npos, page.find("@media print"));
}

TEST(ReportPage, ABoardWithoutDaysOrCallersSaysSo) {
  bbsdata::StatsTable nothing;
  const std::string page = Page(nothing);
  EXPECT_EQ(std::string::npos, page.find("<svg"));
  EXPECT_EQ(std::string::npos, page.find("<table"));
  EXPECT_NE(std::string::npos, page.find("No day of the history was counted"));
  EXPECT_NE(std::string::npos, page.find("No caller was counted"));
  // Days without callers, and callers without days.
  bbsdata::StatsTable days = SmallBoard();
  days.user = bbsdata::UserSection();
  EXPECT_NE(std::string::npos, Page(days).find("No caller was counted"));
  EXPECT_NE(std::string::npos, Page(days).find("<svg class=\"chart\""));
  bbsdata::StatsTable callers = SmallBoard();
  callers.history = bbsdata::HistorySection();
  EXPECT_NE(std::string::npos,
            Page(callers).find("No day of the history was counted"));
  EXPECT_NE(std::string::npos, Page(callers).find("<table"));
}

#if defined(KSRK_HAVE_LIBXML2)
// The texts of the nodes that path finds in the parsed page.
std::vector<std::string> Texts(htmlDocPtr doc, const char* path) {
  std::vector<std::string> texts;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  xmlXPathObjectPtr found =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path), context);
  if (found != nullptr && found->nodesetval != nullptr) {
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      xmlChar* content = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      texts.push_back(reinterpret_cast<const char*>(content));
      xmlFree(content);
    }
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  return texts;
}
#endif

// Read back as HTML: a titled column a day with its date and value, the
// value axis in round steps, the dates of the time axis, and the top list.
TEST(ReportPage, ParsedAsHtml) {
#if !defined(KSRK_HAVE_LIBXML2)
  GTEST_SKIP() << "no HTML parser (libxml2) to read the page";
#else
  const std::string page = Page(SmallBoard());
  htmlDocPtr doc =
      htmlReadMemory(page.data(), static_cast<int>(page.size()), "report.html",
                     "utf-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  ASSERT_NE(nullptr, doc);
  const char* const kCalls = "//figure[figcaption[starts-with(., 'Calls')]]";
  EXPECT_EQ(
      std::vector<std::string>({"12/30/1999: 40 Calls", "12/31/1999: 0 Calls",
                                "01/01/2000: 91 Calls", "1/2/00: 12 Calls"}),
      Texts(doc,
            (std::string(kCalls) + "//g[@class='days']/rect/title").c_str()));
  EXPECT_EQ(
      std::vector<std::string>({"0", "20", "40", "60", "80", "100"}),
      Texts(doc, (std::string(kCalls) + "//g[@class='values']/text").c_str()));
  // Four days: the first, the two at a third and two thirds, the one half
  // way for narrow pages, and the last.
  EXPECT_EQ(
      std::vector<std::string>(
          {"12/30/1999", "12/31/1999", "01/01/2000", "01/01/2000", "1/2/00"}),
      Texts(doc, (std::string(kCalls) + "//g[@class='dates']/text").c_str()));
  EXPECT_EQ(
      1u,
      Texts(doc, (std::string(kCalls) + "//polyline[@class='mean']").c_str())
          .size());
  EXPECT_EQ(11u, Texts(doc, "//svg[@class='chart']").size());
  EXPECT_EQ(std::vector<std::string>({"<Sysop> & Co", "Ann", "Bob"}),
            Texts(doc, "//table[caption='Calls']//td[@class='caller']"));
  EXPECT_EQ(std::vector<std::string>({"200", "150", "1"}),
            Texts(doc, "//table[caption='Calls']//td[@class='n'][2]"));
  xmlFreeDoc(doc);
#endif
}

}  // namespace
}  // namespace report
