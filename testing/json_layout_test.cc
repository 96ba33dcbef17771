// The statistics document is pretty-printed as it says: every line indented
// by two spaces for each object or array it stands in. A parser reads a
// misindented document the same, so the text itself is compared, on the sample
// board, whose rankings and ages have places at every depth the document has.

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"
#include "tools/sample_bbs.h"

namespace {

// The objects and arrays that the line opens less those it closes, strings
// skipped.
int DepthChange(const std::string& line) {
  int change = 0;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '{' || c == '[') {
      ++change;
    } else if (c == '}' || c == ']') {
      --change;
    }
  }
  return change;
}

TEST(JsonLayout, EveryLineIsIndentedTwoSpacesForEachLevelItStandsIn) {
  fixture::TempDir dir;
  std::string error;
  ASSERT_TRUE(tools::MakeSampleBbs(std::string(KSRK_SOURCE_DIR) + "/sample",
                                   dir.path(), &error))
      << error;
  const fixture::RunResult run =
      fixture::RunKsrk({"--json", "--places=3"}, dir.path(),
                       {"KS=K:", "KSRK_DRIVE_K=" + dir.path()});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  int depth = 0;
  int lines = 0;
  size_t start = 0;
  bool saw_places = false, saw_oldest = false;
  while (start < run.output.size()) {
    const size_t end = run.output.find('\n', start);
    ASSERT_NE(std::string::npos, end) << "the document ends without a newline";
    const std::string line = run.output.substr(start, end - start);
    start = end + 1;
    ++lines;
    const size_t indent = line.find_first_not_of(' ');
    ASSERT_NE(std::string::npos, indent) << "a blank line " << lines;
    const int closing = line[indent] == '}' || line[indent] == ']' ? 1 : 0;
    EXPECT_EQ(static_cast<size_t>(2 * (depth - closing)), indent)
        << "line " << lines << ": " << line;
    depth += DepthChange(line);
    saw_places = saw_places || line.find("\"places\": ") != std::string::npos;
    saw_oldest = saw_oldest || line.find("\"oldest\": {") != std::string::npos;
  }
  EXPECT_EQ(0, depth);
  EXPECT_GT(lines, 100);
  EXPECT_TRUE(saw_places);
  EXPECT_TRUE(saw_oldest);
}

}  // namespace
