// Seeing and publishing bulletins end to end: ksrk --view, --ansi, --html
// and --json run as a sysop runs them, on the sample board, and what they
// write is read back by real readers: ansilove draws the ANSI file,
// headless Chromium the web page, the tests' own JSON reader the
// statistics. Where such a reader is missing, its test is skipped, never
// passed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/every_colour_bulletin.h"
#include "testing/json_reader.h"
#include "testing/program_start.h"
#include "testing/record_writer.h"
#include "testing/shown_cells.h"
#include "testing/test_support.h"
#include "text/glyphs.h"
#include "tools/sample_bbs.h"

#if defined(KSRK_HAVE_PNG)
#include "testing/png_image.h"
#endif

namespace {

const std::string kSampleDir = std::string(KSRK_SOURCE_DIR) + "/sample";
const std::vector<std::string> kSampleBulletins = {"TOPTEN.BUL", "TOPALL.BUL",
                                                   "DAILY.BUL",  "DAILY26.BUL",
                                                   "CHARTS.BUL", "SYSTEM.BUL"};

// The colours of the BBS's terminals, red, green and blue, by the console's
// numbers.
const int kPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
};

// The program of that name on PATH; empty when there is none.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs a tool with its output out of the way; its exit code, or -1.
int RunTool(const std::vector<std::string>& args) {
  // args[0] must be a path to the program, as FindProgram returns it. The child points its three
  // standard streams at /dev/null before it becomes the tool, so the tool can neither wait for
  // input nor write into the test's log.
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // execv wants pointers to writable characters and a null pointer at the end. The copies own
    // those characters and must outlive argv.
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached when execv fails. _exit leaves at once, without flushing the stdio buffers inherited
    // from the test process, whose text would otherwise come out twice.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool ended by a signal has no exit code and gives -1, so a comparison with 0 fails for a
  // crash as well as for an error.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ksrk with args in cwd, its standard output a terminal of 80 x 25 and
// its standard input not one: what reached the terminal.
fixture::ChildResult RunKsrkOnTerminal(const std::vector<std::string>& args,
                                       const std::string& cwd) {
  return fixture::RunOnTerminal([&] {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    unsetenv("NO_COLOR");
    if (chdir(cwd.c_str()) != 0) return 126;
    fixture::ExecProgram(args);
  });
}

// One directory serves the whole suite, since making the board and running the program on it is
// the slow part. Tests add files of their own to it and these stay for the tests after them, so a
// new test needs names that do not clash with the board, the bulletins or another test's files.
class PublishTest : public ::testing::Test {
 protected:
  // The sample board and its bulletins, made once; beside them the
  // bulletin of every colour code and one with a line of 10,000
  // characters.
  static void SetUpTestSuite() {
    // The order matters: the board must exist before ksrk can work through SAMPLE.LST on it. The
    // two extra bulletins are written directly and do not depend on that run.
    dir_ = new fixture::TempDir;
    std::string error;
    ASSERT_TRUE(tools::MakeSampleBbs(kSampleDir, dir_->path(), &error))
        << error;
    // KS names drive K: and KSRK_DRIVE_K says which directory stands for that drive, so DOS paths
    // on K: end up inside the temporary directory.
    const fixture::RunResult run =
        fixture::RunKsrk({"-@SAMPLE.LST"}, dir_->path(),
                         {"KS=K:", "KSRK_DRIVE_K=" + dir_->path()});
    // Success is judged by the status text on the screen; when it is missing, the whole output is
    // shown as the reason.
    ASSERT_NE(std::string::npos, run.output.find("STATUS: Done")) << run.output;
    fixture::WriteFile(dir_->File("COLOURS.BUL"),
                       fixture::EveryColourBulletin());
    // "|11" sets the colour of the long line and is not shown itself. 10,000 characters at 80 to a
    // row fill 125 rows exactly, so "end" lands on row 126 with no empty row between.
    fixture::WriteFile(dir_->File("LONG.BUL"),
                       "|11" + std::string(10000, '\xb1') + "\r\n|14end\r\n");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Runs ksrk in the board's directory, so file arguments are relative to it. Standard output is
  // not a terminal here, hence --view gives plain text; RunKsrkOnTerminal is the way to the
  // coloured screen.
  static fixture::RunResult Ksrk(const std::vector<std::string>& args) {
    return fixture::RunKsrk(
        args, dir_->path(),
        {"KS=K:", "KSRK_DRIVE_K=" + dir_->path(), "NO_COLOR="});
  }

  static std::vector<std::string> AllBulletins() {
    std::vector<std::string> paths;
    for (const std::string& name : kSampleBulletins) {
      paths.push_back("BULLETIN/" + name);
    }
    paths.push_back("COLOURS.BUL");
    paths.push_back("LONG.BUL");
    return paths;
  }

  // Static because googletest makes a new fixture object for each test, while the directory has to
  // last from SetUpTestSuite to TearDownTestSuite.
  static fixture::TempDir* dir_;
};

fixture::TempDir* PublishTest::dir_ = nullptr;

// The cells read back from the ANSI file are the reference, and the web page and the terminal's
// output are compared with them. Each format is parsed into the same kind of pages first, so
// differing escape codes or markup do not matter as long as character and colours agree.
TEST_F(PublishTest, TheThreeRenderingsAgreeCellForCell) {
  for (const std::string& path : AllBulletins()) {
    const fixture::RunResult ansi = Ksrk({"--ansi", path});
    const fixture::RunResult html = Ksrk({"--html", path});
    const fixture::RunResult plain = Ksrk({"--view", path});
    const fixture::ChildResult terminal =
        RunKsrkOnTerminal({"--view", path}, dir_->path());
    // Exit codes come first, so that a failed run is reported with its own error text and not as a
    // long list of differing cells.
    ASSERT_EQ(0, ansi.exitCode) << path << ansi.errors;
    ASSERT_EQ(0, html.exitCode) << path << html.errors;
    ASSERT_EQ(0, plain.exitCode) << path << plain.errors;
    ASSERT_EQ(0, terminal.exitCode) << path;
    const fixture::ShownPages cells = fixture::CellsOfAnsi(ansi.output);
    // Without this, renderings that were all empty would agree with each other and pass.
    ASSERT_FALSE(cells.empty()) << path;
    EXPECT_EQ("", fixture::Difference(cells, fixture::CellsOfHtml(html.output)))
        << "HTML of " << path;
    EXPECT_EQ("", fixture::Difference(
                      cells, fixture::CellsOfTerminal(terminal.output)))
        << "terminal of " << path;
    // Plain text carries no colours, so it is held against the characters of the cells alone.
    EXPECT_EQ(fixture::GlyphText(cells), plain.output) << path;
  }
  // What the shown cells hold, read in one of them: the long line wraps into
  // 125 full rows, and the frame line of a bulletin has its rules in dark
  // grey around the title in light red.
  const fixture::ShownPages long_line =
      fixture::CellsOfAnsi(Ksrk({"--ansi", "LONG.BUL"}).output);
  ASSERT_EQ(1u, long_line.size());
  // 125 full rows and the one with "end". Row index 124, column 79 is therefore the 10,000th
  // character, which shows that the wrap neither loses nor repeats any and that the colour lasts
  // to the end.
  ASSERT_EQ(126u, long_line[0].size());
  // The cast is needed because '\xb1' is negative where char is signed, and would not equal a
  // character held as 0xb1 in a wider type.
  EXPECT_EQ('\xb1', static_cast<char>(long_line[0][124][79].character));
  EXPECT_EQ(11, long_line[0][124][79].foreground);
  const fixture::ShownPages top =
      fixture::CellsOfHtml(Ksrk({"--html", "BULLETIN/TOPTEN.BUL"}).output);
  // Row 1 is read next, so the page must have at least two rows.
  ASSERT_GE(top[0].size(), 2u);
  const fixture::ShownRow& frame = top[0][1];  // after the "~SP" line
  // 0xc4 is the horizontal line of code page 437. The rule fills columns 0 to 29, so the title
  // starts in column 30.
  EXPECT_EQ(0xc4, frame[0].character);
  EXPECT_EQ(8, frame[0].foreground);
  EXPECT_EQ('K', frame[30].character);
  EXPECT_EQ(12, frame[30].foreground);
}

TEST_F(PublishTest, ViewOnATerminalUsesColoursAndThroughAPipePlainText) {
  const fixture::ChildResult terminal =
      RunKsrkOnTerminal({"--view", "BULLETIN/SYSTEM.BUL"}, dir_->path());
  EXPECT_NE(std::string::npos, terminal.output.find("\x1b[H\x1b[2J"));
  EXPECT_NE(std::string::npos, terminal.output.find("\x1b[97m"));  // white
  EXPECT_TRUE(terminal.output.ends_with("\x1b[0m"));
  // No prompt: standard input is no terminal.
  EXPECT_EQ(std::string::npos, terminal.output.find("press any key"));
  const fixture::RunResult plain = Ksrk({"--view", "BULLETIN/SYSTEM.BUL"});
  EXPECT_EQ(std::string::npos, plain.output.find('\x1b'));
  EXPECT_NE(std::string::npos, plain.output.find("Kestrane Ranks v3.00"));
  // NO_COLOR asks for plain text on a terminal too.
  const fixture::ChildResult no_color = fixture::RunOnTerminal([&] {
    setenv("NO_COLOR", "1", 1);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    if (chdir(dir_->path().c_str()) != 0) return 126;
    fixture::ExecProgram({"--view", "BULLETIN/SYSTEM.BUL"});
  });
  EXPECT_EQ(plain.output, no_color.output);
}

TEST_F(PublishTest, TitlesComeFromTheFileNameOrTitleAndAreEscaped) {
  EXPECT_NE(std::string::npos, Ksrk({"--html", "BULLETIN/TOPTEN.BUL"})
                                   .output.find("<title>TOPTEN.BUL</title>"));
  EXPECT_NE(std::string::npos,
            Ksrk({"--html", "--title=<b>Top</b> & \u00fcber", "COLOURS.BUL"})
                .output.find(
                    "<title>&lt;b&gt;Top&lt;/b&gt; &amp; \u00fcber</title>"));
  // Here --title stands before --ansi, above it stands after --html: either order must work.
  const std::string ansi =
      Ksrk({"--title=Top \u00fcber \u4e2d", "--ansi", "COLOURS.BUL"}).output;
  // The SAUCE record is the last 128 bytes of the file. The size check keeps the subtraction below
  // from wrapping round.
  ASSERT_GT(ansi.size(), 128u);
  EXPECT_EQ(
      "Top \x81"
      "ber ?" +
          std::string(25, ' '),
      ansi.substr(ansi.size() - 128 + 7, 35));
}

TEST_F(PublishTest, BadInputGivesAMessageAndAnExitCode) {
  fixture::WriteFile(dir_->File("BINARY.DAT"), std::string("AB\0CD", 5));
  fixture::WriteFile(dir_->File("GOOD.BUL"), "good\r\n");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // the first line on standard error
  };
  const Case kCases[] = {
      {{"--view", "MISSING.BUL"},
       1,
       "ksrk: MISSING.BUL: No such file or directory"},
      {{"--html", "BULLETIN"}, 1, "ksrk: BULLETIN: Is a directory"},
      {{"--ansi", "/dev/null"}, 1, "ksrk: /dev/null: not a regular file"},
      {{"--ansi", "BINARY.DAT"},
       1,
       "ksrk: BINARY.DAT: not a text file (it holds NUL bytes)"},
      {{"--view", "MISSING.BUL", "GOOD.BUL"},
       1,
       "ksrk: MISSING.BUL: No such file or directory"},
      {{"--html"}, 2, "ksrk: --html needs a file"},
      {{"--ansi", "GOOD.BUL", "GOOD.BUL"}, 2, "ksrk: --ansi takes one file"},
      {{"--view", "--json"},
       2,
       "ksrk: --view and --json cannot be used together"},
      {{"--view=GOOD.BUL"},
       2,
       "ksrk: option '--view' doesn't allow an argument"},
      {{"--title=T", "--view", "GOOD.BUL"},
       2,
       "ksrk: option '--title' goes with --ansi, --html or --report"},
      {{"--title", "T", "--html", "GOOD.BUL"},
       2,
       "ksrk: option '--title' needs its text: --title=TEXT"},
      {{"--html", "--colour", "GOOD.BUL"},
       2,
       "ksrk: unrecognized option '--colour'"},
      {{"--html", "-C", "GOOD.BUL"}, 2, "ksrk: invalid option '-C' for --html"},
      {{"--places=0", "--json"},
       2,
       "ksrk: --places takes a number from 1 to 99, not '0'"},
      {{"--json", "--places=100"},
       2,
       "ksrk: --places takes a number from 1 to 99, not '100'"},
      {{"--places=5", "--html", "GOOD.BUL"},
       2,
       "ksrk: option '--places' goes with --json or --report"},
      {{"--json", "-A"},
       2,
       "ksrk: option '-A' does not go with --json (it takes -M, -L, -H, -D, "
       "-W and -R)"},
      // A bad option reads as in a run, hint and all.
      {{"--json", "-Lx"},
       2,
       "ksrk: bad option \"-LX\": the security level is not a number"},
      {{"--json", "-D1/1/26"},
       2,
       "ksrk: bad option \"-D1/1/26\": the date is not MM/DD/YY or "
       "MM/DD/YYYY"},
      // Long options fold case, theirs and their modes'.
      {{"--JSON", "--Places=0"},
       2,
       "ksrk: --places takes a number from 1 to 99, not '0'"},
      {{"--Html", "--places=5", "GOOD.BUL"},
       2,
       "ksrk: option '--places' goes with --json or --report"},
      {{"--json", "GOOD.BUL"},
       2,
       "ksrk: --json reads no file of its own: 'GOOD.BUL'"},
      {{"--report", "GOOD.BUL"},
       2,
       "ksrk: --report reads no file of its own: 'GOOD.BUL'"},
      {{"--report", "-C"},
       2,
       "ksrk: option '-C' does not go with --report (it takes -M, -L, -H, "
       "-D, -W and -R)"},
      {{"--report", "--json"},
       2,
       "ksrk: --report and --json cannot be used together"},
      // A file error reads as in a run.
      {{"--json", "-MNOWHERE"},
       1,
       "ksrk: cannot open CONFIG.KS: NOWHERE\\CONFIG.KS is " +
           dir_->File("NOWHERE/CONFIG.KS") +
           ": No such file or directory (no folder " + dir_->File("NOWHERE") +
           ")"},
  };
  for (const Case& c : kCases) {
    const fixture::RunResult result = Ksrk(c.args);
    std::string label;
    for (const std::string& a : c.args) label += a + " ";
    EXPECT_EQ(c.exitCode, result.exitCode) << label;
    EXPECT_EQ(c.message, result.errors.substr(0, result.errors.find('\n')))
        << label;
    // No panel and no screen: at most the text of the files that could be
    // read.
    EXPECT_EQ(std::string::npos, result.output.find("STATUS")) << label;
  }
  EXPECT_EQ("good\n", Ksrk({"--view", "MISSING.BUL", "GOOD.BUL"}).output);
  // "--" ends the options, so a file may begin with "-".
  fixture::WriteFile(dir_->File("--json"), "dashes\r\n");
  EXPECT_EQ("dashes\n", Ksrk({"--view", "--", "--json"}).output);
}

TEST_F(PublishTest, AnsiloveDrawsTheColoursAtKnownCells) {
#if !defined(KSRK_HAVE_PNG)
  // GTEST_SKIP returns from the test, so the report shows it as skipped.
  GTEST_SKIP() << "no PNG reader (libpng) to look at the picture";
#else
  const std::string ansilove = FindProgram("ansilove");
  if (ansilove.empty()) GTEST_SKIP() << "ansilove is not installed";
  const std::string ansi = Ksrk({"--ansi", "COLOURS.BUL"}).output;
  fixture::WriteFile(dir_->File("COLOURS.ANS"), ansi);
  // Bright backgrounds need iCE colours, which the SAUCE flags ask for; a
  // viewer that reads them draws as ansilove does with -i.
  ASSERT_GT(ansi.size(), 128u);
  // Byte 105 of the SAUCE record holds the flags, and its lowest bit asks for bright backgrounds
  // in place of blinking. The same bit then decides on -i, so the picture is drawn as the file
  // itself demands.
  const bool ice = (ansi[ansi.size() - 128 + 105] & 1) != 0;
  EXPECT_TRUE(ice);
  std::vector<std::string> args = {ansilove, "-q"};
  if (ice) args.push_back("-i");
  args.insert(args.end(),
              {"-o", dir_->File("COLOURS.png"), dir_->File("COLOURS.ANS")});
  ASSERT_EQ(0, RunTool(args));
  fixture::Image image;
  ASSERT_TRUE(fixture::ReadPng(dir_->File("COLOURS.png"), &image));
  EXPECT_EQ(640, image.width);  // 80 columns of 8 pixels, rows of 16
  // Rows count from 1 and columns from 0. Row 3, column 2 gives x = 2 * 8 + 4 = 20 and y = 2 * 16
  // + 8 = 40, the middle of that cell.
  const auto centre = [&image](int row, int column) {
    return image.At(column * 8 + 4, (row - 1) * 16 + 8);
  };
  // Each colour takes 5 of the 80 columns, and + 2 picks the middle one: column 2 for colour 0,
  // column 77 for colour 15. The neighbours on both sides have the same colour, so an error of a
  // cell or two would not be noticed here.
  for (int colour = 0; colour < 16; ++colour) {
    const fixture::Pixel want{kPalette[colour][0], kPalette[colour][1],
                              kPalette[colour][2]};
    EXPECT_EQ(want, centre(fixture::kBackgroundRow, colour * 5 + 2))
        << "background " << colour;
    // This holds because the characters in the foreground row cover the middle of their cell; with
    // a letter there, the pixel could be background.
    EXPECT_EQ(want, centre(fixture::kForegroundRow, colour * 5 + 2))
        << "foreground " << colour;
  }
  // The frame line's rule: one scan line in dark grey through all its 30
  // cells.
  const fixture::Pixel grey{0x55, 0x55, 0x55};
  // Where in the cell the font draws its line is left open: one of the row's 16 scan lines must be
  // grey over the full width. A single pixel of another colour, such as a gap between two cells,
  // rules a scan line out.
  bool rule = false;
  for (int y = (fixture::kFrameRow - 1) * 16; y < fixture::kFrameRow * 16;
       ++y) {
    bool whole = true;
    for (int x = 0; x < fixture::kFrameRules * 8; ++x) {
      whole = whole && image.At(x, y) == grey;
    }
    rule = rule || whole;
  }
  EXPECT_TRUE(rule);
#endif
}

#if defined(KSRK_HAVE_PNG)
// Each channel may be off by up to tolerance. Flat areas are checked with 0, which means equal;
// drawn characters need some room, because a browser smooths their edges.
bool Near(const fixture::Pixel& p, const int rgb[3], int tolerance) {
  return std::abs(p.red - rgb[0]) <= tolerance &&
         std::abs(p.green - rgb[1]) <= tolerance &&
         std::abs(p.blue - rgb[2]) <= tolerance;
}
#endif

TEST_F(PublishTest, ChromiumShowsTheColoursAndTheFrameLineOfThePage) {
#if !defined(KSRK_HAVE_PNG)
  GTEST_SKIP() << "no PNG reader (libpng) to look at the screenshot";
#else
  std::string chromium = FindProgram("chromium");
  if (chromium.empty()) chromium = FindProgram("chromium-browser");
  if (chromium.empty()) GTEST_SKIP() << "Chromium is not installed";
  const std::string timeout = FindProgram("timeout");
  fixture::WriteFile(dir_->File("colours.html"),
                     Ksrk({"--html", "COLOURS.BUL"}).output);
  // A desktop window, and a phone's 360 px, in which the 80 columns shrink
  // to fit.
  for (const int window : {900, 360}) {
    SCOPED_TRACE("window " + std::to_string(window) + " px wide");
    std::vector<std::string> args;
    if (!timeout.empty()) args = {timeout, "120"};
    const std::string shot =
        dir_->File("shot" + std::to_string(window) + ".png");
    args.insert(
        args.end(),
        {chromium, "--headless", "--no-sandbox", "--disable-gpu",
         "--hide-scrollbars", "--force-device-scale-factor=1",
         "--force-color-profile=srgb",
         "--user-data-dir=" + dir_->File("chromium-profile"),
         "--window-size=" + std::to_string(window) + ",400",
         "--screenshot=" + shot, "file://" + dir_->File("colours.html")});
    ASSERT_EQ(0, RunTool(args));
    fixture::Image image;
    ASSERT_TRUE(fixture::ReadPng(shot, &image));
    // The grid, from rows 1 and 3: 80 cells of bright white each.
    const int kWhite[3] = {0xff, 0xff, 0xff};
    const auto white = [&](int x, int y) {
      return Near(image.At(x, y), kWhite, 0);
    };
    int top = 0;
    while (top < image.height && !white(image.width / 2, top)) ++top;
    int gap = top;
    while (gap < image.height && white(image.width / 2, gap)) ++gap;
    int third = gap;
    while (third < image.height && !white(image.width / 2, third)) ++third;
    ASSERT_LT(third, image.height) << "no grid rows in the screenshot";
    int left = 0;
    while (left < image.width && !white(left, top + 2)) ++left;
    int right = image.width - 1;
    while (right > left && !white(right, top + 2)) --right;
    const double width = (right - left + 1) / 80.0;
    const double height = (third - top) / 2.0;
    ASSERT_GT(width, 4);
    // The whole row shows, inside the window: its cells keep the shape of
    // the font's (0.6 em wide, 1.1875 em high), which a row cut at the
    // window's edge would not.
    EXPECT_LT(right, image.width - 1);
    EXPECT_NEAR(0.6 / 1.1875, width / height, 0.05);
    const auto centre = [&](int row, int column) {
      return image.At(static_cast<int>(left + (column + 0.5) * width),
                      static_cast<int>(top + (row - 0.5) * height));
    };
    for (int colour = 0; colour < 16; ++colour) {
      EXPECT_TRUE(Near(centre(fixture::kBackgroundRow, colour * 5 + 2),
                       kPalette[colour], 0))
          << "background " << colour;
      EXPECT_TRUE(Near(centre(fixture::kForegroundRow, colour * 5 + 2),
                       kPalette[colour], 0))
          << "foreground " << colour;
    }
    // The glyphs of a font a few pixels high are drawn blended with the
    // background: they are looked at in the full-size font only.
    if (window < 900) continue;
    // A horizontal rule through the 30 cells of the frame line: one scan
    // line of dark grey from the first cell's left edge to the last's right.
    const int kGrey[3] = {0x55, 0x55, 0x55};
    bool rule = false;
    const int row_top =
        static_cast<int>(top + (fixture::kFrameRow - 1) * height);
    for (int y = row_top; y < row_top + static_cast<int>(height); ++y) {
      bool whole = true;
      for (int x = left;
           x < left + static_cast<int>(fixture::kFrameRules * width); ++x) {
        whole = whole && Near(image.At(x, y), kGrey, 40);
      }
      rule = rule || whole;
    }
    EXPECT_TRUE(rule) << "no rule in the frame line";
    // The title between the rules is light red.
    const int kLightRed[3] = {0xff, 0x55, 0x55};
    bool red = false;
    for (int y = row_top; y < row_top + static_cast<int>(height); ++y) {
      for (int column = 30; column < 50; ++column) {
        red = red ||
              Near(image.At(static_cast<int>(left + (column + 0.5) * width), y),
                   kLightRed, 24);
      }
    }
    EXPECT_TRUE(red);
  }
#endif
}

// Headless Chromium as the brief for looking at pages runs it: a new
// profile, nothing fetched on its own; --no-sandbox only as root, where the
// sandbox cannot start. Its exit code, and the screenshot in shot.
int ChromiumScreenshot(const std::string& chromium, const std::string& page,
                       int width, int height, const std::string& shot,
                       const std::string& profile, bool dark) {
  std::vector<std::string> args;
  const std::string timeout = FindProgram("timeout");
  if (!timeout.empty()) args = {timeout, "120"};
  args.insert(
      args.end(),
      {chromium, "--headless", "--disable-gpu", "--disable-quic",
       "--no-first-run", "--disable-background-networking",
       "--disable-component-update", "--disable-sync",
       "--user-data-dir=" + profile, "--hide-scrollbars",
       "--force-device-scale-factor=1", "--force-color-profile=srgb",
       "--window-size=" + std::to_string(width) + "," + std::to_string(height),
       "--screenshot=" + shot});
  if (geteuid() == 0) args.push_back("--no-sandbox");
  if (dark) args.push_back("--force-dark-mode");
  args.push_back("file://" + page);
  return RunTool(args);
}

// The statistics page of the sample board in a real browser, on a phone's
// 360 px and a desktop's 1280 px, light and dark: the columns of the charts
// and the bars of the top lists in the page's colours, the mean line, and
// on the phone no content cut at the window's right edge (the cards keep
// the same margin on both sides).
TEST_F(PublishTest, ChromiumShowsTheReportAtBothWidths) {
#if !defined(KSRK_HAVE_PNG)
  GTEST_SKIP() << "no PNG reader (libpng) to look at the screenshot";
#else
  std::string chromium = FindProgram("chromium");
  if (chromium.empty()) chromium = FindProgram("chromium-browser");
  if (chromium.empty()) GTEST_SKIP() << "Chromium is not installed";
  const fixture::RunResult run = Ksrk({"--report", "-L10", "-H255"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  fixture::WriteFile(dir_->File("report.html"), run.output);
  struct Look {
    int width;
    bool dark;
    int bar[3], mean[3], card[3], page[3];
  };
  const Look kLooks[] = {
      {1280,
       false,
       {0x21, 0x66, 0xc4},
       {0xd2, 0x43, 0x0f},
       {0xf3, 0xf3, 0xf6},
       {0xff, 0xff, 0xff}},
      {360,
       false,
       {0x21, 0x66, 0xc4},
       {0xd2, 0x43, 0x0f},
       {0xf3, 0xf3, 0xf6},
       {0xff, 0xff, 0xff}},
      {1280,
       true,
       {0x5e, 0xa3, 0xff},
       {0xff, 0x8c, 0x4d},
       {0x1c, 0x1c, 0x23},
       {0x12, 0x12, 0x16}},
  };
  for (const Look& look : kLooks) {
    const std::string name =
        std::to_string(look.width) + (look.dark ? "d" : "");
    SCOPED_TRACE(name);
    const std::string shot = dir_->File("report" + name + ".png");
    ASSERT_EQ(0, ChromiumScreenshot(chromium, dir_->File("report.html"),
                                    look.width, 1600, shot,
                                    dir_->File("profile" + name), look.dark));
    fixture::Image image;
    ASSERT_TRUE(fixture::ReadPng(shot, &image));
    EXPECT_TRUE(Near(image.At(1, 1), look.page, 0));
    int bars = 0, means = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        bars += Near(image.At(x, y), look.bar, 0);
        means += Near(image.At(x, y), look.mean, 24);
      }
    }
    EXPECT_GT(bars, 2000) << "the columns of the charts";
    EXPECT_GT(means, 100) << "the mean line of the calls";
    // The first row that shows a card: its left and right margins.
    for (int y = 0; y < image.height; ++y) {
      int left = 0;
      while (left < image.width && !Near(image.At(left, y), look.card, 0)) {
        ++left;
      }
      if (left == image.width) continue;
      int right = image.width - 1;
      while (!Near(image.At(right, y), look.card, 0)) --right;
      EXPECT_GE(left, 4);
      EXPECT_NEAR(left, image.width - 1 - right, 2) << "at row " << y;
      break;
    }
  }
#endif
}

// Every leaf of the document as a dotted path.
void Leaves(const fixture::JsonValue& node, const std::string& prefix,
            std::vector<std::string>* paths) {
  const bool array = node.kind == fixture::JsonValue::Kind::kArray;
  if (!node.IsObject() && !array) {
    paths->push_back(prefix);
    return;
  }
  for (size_t i = 0; i < node.items.size(); ++i) {
    const std::string key = array ? std::to_string(i) : node.keys[i];
    Leaves(node.items[i], prefix.empty() ? key : prefix + "." + key, paths);
  }
}

// The string at a dotted path of the document; "(none)" when it holds no
// string there.
std::string TextAt(const fixture::JsonValue& document, const char* path) {
  const fixture::JsonValue* value = document.AtPath(path);
  return value != nullptr && value->IsString() ? value->text : "(none)";
}

// The number at a dotted path of the document; NaN when it holds no number
// there, which equals nothing.
double NumberAt(const fixture::JsonValue& document, const char* path) {
  const fixture::JsonValue* value = document.AtPath(path);
  return value != nullptr && value->IsNumber() ? value->number : std::nan("");
}

using CodeLines = std::vector<std::pair<std::string, std::string>>;

// The lines of places 1 to 10 of a ranking, the document's default; a
// place without an entry is on neither side (its template line is left
// out).
void AddPlaces(CodeLines* lines, const std::string& path, char start,
               char holder_kind, char letter, char holder,
               const std::string& holder_name) {
  for (int place = 1; place <= 10; ++place) {
    const std::string p = std::to_string(place);
    const std::string at = path + ".places." + std::to_string(place - 1);
    lines->push_back({at + ".value", std::string{start, 'V'} + p + letter});
    lines->push_back(
        {at + "." + holder_name, std::string{start, holder_kind} + p + holder});
    // Every counter of a user place's holder, as its row code shows it.
    if (start == '!') {
      for (char counter : std::string("ABCDEFGHIJKLMNOPQRS")) {
        lines->push_back(
            {at + ".counters." + counter, "!R" + p + letter + counter});
      }
    }
    // The place's number, on a line left out with the place: a place code
    // of no width.
    lines->push_back(
        {at + ".place", p + std::string{start, 'V'} + p + letter + "{0"});
  }
}

// The lines of the user counters A to R and the daily counters A to L. The
// letters of the totals and the averages are as the codes have them.
void AddCounters(CodeLines* lines) {
  const std::string kUserTotals = "ABCDEFGHIJKLMNPQR";
  const std::string kUserAverages = "ABCEFGHJKMNPQR";
  const std::string kDayTotals = "ACDEFGHIJKL";
  const std::string kDayAverages = "ABCDEFGHIJKL";
  for (char letter = 'A'; letter <= 'R'; ++letter) {
    const std::string l(1, letter);
    const std::string path = "userCounters." + l;
    const char holder = letter == 'O' ? 'N' : letter;
    lines->push_back({path + ".value", "!V" + l});
    lines->push_back({path + ".holder", std::string("!N") + holder});
    AddPlaces(lines, path, '!', 'N', letter, holder, "holder");
    if (kUserTotals.find(letter) != std::string::npos) {
      lines->push_back({path + ".total", "!V+" + l});
    }
    if (kUserAverages.find(letter) != std::string::npos) {
      lines->push_back({path + ".average", "!V/" + l});
    }
  }
  for (char letter = 'A'; letter <= 'L'; ++letter) {
    const std::string l(1, letter);
    const std::string path = "dailyCounters." + l;
    const char day = letter == 'B' ? 'A' : letter;
    lines->push_back({path + ".value", "@V" + l});
    lines->push_back({path + ".date", std::string("@D") + day});
    AddPlaces(lines, path, '@', 'D', letter, day, "date");
    if (kDayTotals.find(letter) != std::string::npos) {
      lines->push_back({path + ".total", "@V+" + l});
    }
    if (kDayAverages.find(letter) != std::string::npos) {
      lines->push_back({path + ".average", "@V/" + l});
    }
  }
}

// A template with every code, each on a line of its own after the path of
// the document's field that must hold the same.
std::string EveryCodeTemplate() {
  CodeLines lines = {
      {"board.systemCounter", "#E"},
      {"board.systemCounterShare", "#J"},
      {"filters.lowSecurityLevel", "#K"},
      {"filters.highSecurityLevel", "#L"},
      {"filters.dateToIgnore", "#M"},
      {"users.counted", "#C"},
      {"users.male", "#A"},
      {"users.female", "#B"},
      {"users.maleShare", "#A%"},
      {"users.femaleShare", "#B%"},
      {"ages.youngest.value", "!VS"},
      {"ages.youngest.holder", "!NS"},
      {"ages.oldest.value", "!VT"},
      {"ages.oldest.holder", "!NT"},
      {"ages.average", "!VU"},
      {"history.counted", "#D"},
      {"today", "#H"},
  };
  AddPlaces(&lines, "ages.youngest", '!', 'N', 'S', 'S', "holder");
  AddPlaces(&lines, "ages.oldest", '!', 'N', 'T', 'T', "holder");
  AddCounters(&lines);
  std::string tpl;
  for (const auto& [path, code] : lines) tpl += path + "=" + code + "\r\n";
  return tpl;
}

// The bulletin's "path=value" lines.
std::map<std::string, std::string> PrintedValues(const std::string& bulletin) {
  // Splits at the first "=", so a value may hold further ones. Lines without "=" are ignored, and
  // values stay in the bulletin's code page.
  std::map<std::string, std::string> values;
  size_t start = 0;
  while (start < bulletin.size()) {
    size_t end = bulletin.find("\r\n", start);
    // A last line without CR LF still counts; start then moves past the end and the loop stops.
    if (end == std::string::npos) end = bulletin.size();
    const std::string line = bulletin.substr(start, end - start);
    const size_t eq = line.find('=');
    if (eq != std::string::npos)
      values[line.substr(0, eq)] = line.substr(eq + 1);
    start = end + 2;
  }
  return values;
}

// The days of the document against the figures of the same run: as many
// as were counted, in the order of the file (the sample's is by date), and
// each daily counter's values adding up to the total its code shows; B is
// A's share of the day.
void CheckDays(const fixture::JsonValue& document, const std::string& label) {
  const fixture::JsonValue* days = document.AtPath("days");
  ASSERT_NE(nullptr, days) << label;
  ASSERT_EQ(fixture::JsonValue::Kind::kArray, days->kind) << label;
  EXPECT_EQ(NumberAt(document, "history.counted"),
            static_cast<double>(days->items.size()))
      << label;
  std::string last;
  for (const fixture::JsonValue& day : days->items) {
    const fixture::JsonValue* date = day.Find("date");
    ASSERT_TRUE(date != nullptr && date->IsString()) << label;
    EXPECT_LT(last, date->text) << label;
    last = date->text;
    const std::string stored = TextAt(day, "storedDate");
    EXPECT_EQ(stored.substr(0, 2) + "-" + stored.substr(3, 2),
              date->text.substr(5))
        << label << stored;
    // One decimal, rounded.
    EXPECT_NEAR(NumberAt(day, "A") / 1440 * 100, NumberAt(day, "B"), 0.0501)
        << label << stored;
  }
  for (char letter : std::string("ACDEFGHIJKL")) {
    const std::string l(1, letter);
    double sum = 0;
    for (const fixture::JsonValue& day : days->items) {
      sum += NumberAt(day, l.c_str());
    }
    EXPECT_EQ(NumberAt(document, ("dailyCounters." + l + ".total").c_str()),
              sum)
        << label << l;
  }
}

TEST_F(PublishTest, JsonHoldsWhatTheCodesPrintOnTheSameBoard) {
  fixture::WriteFile(dir_->File("EVERY.TPL"), EveryCodeTemplate());
  const std::vector<std::vector<std::string>> kOptionSets = {
      {"-L10", "-H255", "-D11/15/25"}, {}, {"-L250", "-d01/01/30", "-R3"}};
  for (const std::vector<std::string>& options : kOptionSets) {
    std::string label;
    for (const std::string& o : options) label += o + " ";
    std::map<std::string, std::string> printed;
    fixture::JsonValue document;
    // The ages count on the day of the run: again should midnight pass.
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::vector<std::string> run = options;
      run.insert(run.end(), {"~EVERY.TPL", "~EVERY.BUL"});
      ASSERT_NE(std::string::npos, Ksrk(run).output.find("STATUS: Done"));
      printed = PrintedValues(fixture::ReadFile(dir_->File("EVERY.BUL")));
      std::vector<std::string> json_run = options;
      json_run.insert(json_run.begin(), "--json");
      const fixture::RunResult json = Ksrk(json_run);
      ASSERT_EQ(0, json.exitCode) << label << json.errors;
      document = fixture::ParseJson(json.output);
      const std::string day = TextAt(document, "generatedAt");
      const std::string today = printed["today"];  // MM/DD/YYYY
      if (today.size() == 10 &&
          day.substr(0, 10) == today.substr(6, 4) + "-" + today.substr(0, 2) +
                                   "-" + today.substr(3, 2)) {
        break;
      }
    }
    printed.erase("today");
    // The fields without places are always there: 16 of the head, 36 of
    // the user counters and 24 of the daily ones, their 31 and 23 totals
    // and averages; places come on top.
    ASSERT_LE(16u + 36 + 24 + 31 + 23, printed.size()) << label;
    for (const auto& [path, shown] : printed) {
      const fixture::JsonValue* value = document.AtPath(path);
      ASSERT_NE(nullptr, value) << label << path;
      if (value->IsString()) {
        EXPECT_EQ(text::Utf8FromCodePage437(shown), value->text)
            << label << path;
        continue;
      }
      ASSERT_TRUE(value->IsNumber())
          << label << path << " is " << fixture::KindName(value->kind);
      std::string number = shown;
      if (!number.empty() && number.back() == '%') number.pop_back();
      EXPECT_EQ(std::stod(number), value->number) << label << path;
    }
    CheckDays(document, label);
    // Nothing in the document goes unchecked but its head, the paths and
    // the days (CheckDays).
    std::vector<std::string> leaves;
    Leaves(document, "", &leaves);
    for (const std::string& leaf : leaves) {
      if (leaf == "schemaVersion" || leaf == "generator" ||
          leaf == "generatedAt" || leaf == "board.mainDirectory" ||
          leaf == "board.dataDirectory" || leaf.starts_with("days.")) {
        continue;
      }
      EXPECT_EQ(1u, printed.count(leaf)) << label << leaf;
    }
    EXPECT_EQ("K:\\", TextAt(document, "board.mainDirectory"));
    EXPECT_EQ("K:\\DATA\\", TextAt(document, "board.dataDirectory"));
    EXPECT_EQ("Kestrane Ranks v3.00", TextAt(document, "generator"));
    EXPECT_EQ(2, NumberAt(document, "schemaVersion"));
  }
}

// A Python with the jsonschema module (python3-jsonschema); empty when
// there is none.
std::string SchemaValidator() {
  for (const std::string& python :
       {std::string("/usr/bin/python3"), FindProgram("python3")}) {
    if (!python.empty() && access(python.c_str(), X_OK) == 0 &&
        RunTool({python, "-c", "import jsonschema"}) == 0) {
      return python;
    }
  }
  return "";
}

// The document of several runs against the schema that ships with the
// program, by a validator of its own; documents that break the schema are
// refused, so that the schema is seen to bind.
TEST_F(PublishTest, JsonFollowsItsSchema) {
  const std::string python = SchemaValidator();
  if (python.empty()) {
    GTEST_SKIP() << "no JSON Schema validator (python3-jsonschema)";
  }
  const std::string schema =
      std::string(KSRK_SOURCE_DIR) + "/share/ksrk/ksrk-stats.schema.json";
  const std::string kValidate =
      "import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "jsonschema.Draft202012Validator.check_schema(schema)\n"
      "jsonschema.Draft202012Validator(schema).validate("
      "json.load(open(sys.argv[2])))\n";
  const auto valid = [&](const std::string& document) {
    fixture::WriteFile(dir_->File("document.json"), document);
    return RunTool({python, "-c", kValidate, schema,
                    dir_->File("document.json")}) == 0;
  };
  std::string sample;
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{
           {"--json", "-L10", "-H255"},
           {"--json", "--places=99"},
           {"--json", "-L250", "-D01/01/30"}}) {
    const fixture::RunResult run = Ksrk(options);
    ASSERT_EQ(0, run.exitCode) << run.errors;
    EXPECT_TRUE(valid(run.output)) << options.back();
    if (sample.empty()) sample = run.output;
  }
  const std::pair<const char*, const char*> kBreaks[] = {
      {"\"schemaVersion\": 2", "\"schemaVersion\": 1"},
      {"\"place\": 1,", "\"place\": 0,"},
      {"\"date\": \"2025-", "\"date\": \"11/02/25-"},
      {"\"counted\": 39", "\"counted\": -39"},
  };
  for (const auto& [from, to] : kBreaks) {
    std::string broken = sample;
    const size_t at = broken.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    broken.replace(at, std::string(from).size(), to);
    EXPECT_FALSE(valid(broken)) << to;
  }
}

TEST(PublishJson, NamesAreUtf8AndEscaped) {
  fixture::TempDir dir;
  fixture::WriteFile(dir.File("CONFIG.KS"), fixture::ConfigRecordBytes(""));
  fixture::WriteFile(dir.File("SYSTEM.DAT"), fixture::SystemRecordBytes(-1));
  std::vector<fixture::UserFields> users(2);
  users[0].name = "<Sysop> & \"Co\" \\ M\x81ller\x01";
  users[0].a = 7;
  users[0].birthDate = "01/01/80";
  users[1].name = "</script>";
  users[1].b = 9;
  users[1].birthDate = "01/01/90";
  fixture::WriteFile(dir.File("USERS.DAT"), fixture::UsersFileBytes(users));
  std::vector<fixture::DayFields> days(1);
  days[0].date = "12/31/99";
  days[0].cToJ[0] = 3;
  fixture::WriteFile(dir.File("HISTORY.DAT"), fixture::HistoryFileBytes(days));
  const fixture::RunResult result =
      fixture::RunKsrk({"--json"}, dir.path(), {"KS="});
  ASSERT_EQ(0, result.exitCode) << result.errors;
  EXPECT_EQ(std::string::npos, result.output.find('<')) << result.output;
  const fixture::JsonValue document = fixture::ParseJson(result.output);
  EXPECT_EQ("<Sysop> & \"Co\" \\ M\u00fcller\u263a",
            TextAt(document, "userCounters.A.holder"));
  EXPECT_EQ("</script>", TextAt(document, "userCounters.B.holder"));
  EXPECT_EQ("", TextAt(document, "userCounters.C.holder"));
  EXPECT_EQ(0, NumberAt(document, "userCounters.C.value"));
  EXPECT_EQ(-1, NumberAt(document, "board.systemCounter"));
  EXPECT_EQ("12/31/99", TextAt(document, "dailyCounters.C.date"));
  EXPECT_EQ("", TextAt(document, "board.mainDirectory"));
  EXPECT_EQ(2, NumberAt(document, "users.counted"));
}

}  // namespace
