#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/usage.h"
#include "session/failure.h"
#include "text/title.h"

namespace app {
namespace {

TEST(LongOptions, AreFoundByNameInAnyCase) {
  struct Case {
    const char* parameter;
    const Mode* id;  // the mode it asks for; nullptr: names no long option
  };
  static constexpr Mode kHelp = Mode::kHelp;
  static constexpr Mode kVersion = Mode::kVersion;
  const Case kCases[] = {
      {"--help", &kHelp},   {"--HELP", &kHelp},    {"--Version", &kVersion},
      {"--help=", nullptr}, {"--helpme", nullptr}, {"--hel", nullptr},
      {"--", nullptr},      {"-help", nullptr},    {"--=help", nullptr},
      {"help", nullptr},
  };
  for (const Case& c : kCases) {
    std::string_view value = "unchanged";
    const LongOption* option = FindLongOption(c.parameter, &value);
    if (c.id == nullptr) {
      EXPECT_EQ(nullptr, option) << c.parameter;
    } else {
      ASSERT_NE(nullptr, option) << c.parameter;
      EXPECT_EQ(*c.id, option->asks) << c.parameter;
      EXPECT_EQ("", value) << c.parameter;
    }
  }
  EXPECT_TRUE(IsLongOption("--"));
  EXPECT_FALSE(IsLongOption("-"));
  EXPECT_FALSE(IsLongOption("-?"));
}

// Each long option on a line of its own, from column 10 as the one-letter
// options of the usage text, the descriptions lined up; every row of the
// table is listed.
TEST(LongOptions, LinesListEveryRowWithItsDescription) {
  std::vector<std::string> lines = LongOptionLines();
  ASSERT_EQ(LongOptions().size(), lines.size());
  size_t dash = std::string::npos;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LongOption& option = LongOptions()[i];
    EXPECT_EQ("         --" + std::string(option.name),
              lines[i].substr(0, 11 + option.name.size()));
    size_t at = lines[i].find(" - ");
    ASSERT_NE(std::string::npos, at) << lines[i];
    if (dash == std::string::npos) dash = at;
    EXPECT_EQ(dash, at) << lines[i];
    if (option.description.find("{}") == std::string_view::npos) {
      EXPECT_EQ(option.description, lines[i].substr(at + 3));
    }
    EXPECT_LE(lines[i].size(), 79u) << lines[i];
  }
}

TEST(Modes, HelpWinsOverEverythingThenTheVersion) {
  using Parameters = std::vector<std::string>;
  struct Case {
    Parameters parameters;
    Mode mode;
  };
  const Case kCases[] = {
      {{}, Mode::kUsage},
      {{"t.tpl", "t.bul"}, Mode::kRun},
      {{"--help"}, Mode::kHelp},
      {{"-x", "--help"}, Mode::kHelp},  // an earlier bad one too
      {{"t.tpl", "t.bul", "third", "-?"}, Mode::kHelp},
      {{"/?"}, Mode::kHelp},
      {{"--version", "/?"}, Mode::kHelp},
      {{"--version"}, Mode::kVersion},
      {{"-x", "--VERSION", "-@"}, Mode::kVersion},
      {{"-?x"}, Mode::kRun},  // a bad option, not help
      {{"-h"}, Mode::kRun},   // the high security level
      {{"--help=1"}, Mode::kRun},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.mode, ModeAskedFor(c.parameters))
        << ::testing::PrintToString(c.parameters);
  }
}

TEST(Modes, VersionIsTheVersionLineAndTheCreditLine) {
  EXPECT_EQ("ksrk 3.00\n" + std::string(text::kCreditLine) + "\n",
            VersionText());
}

// "--view" as "--View", "--VIEW" and so on: every long option of the table,
// in any case, is the same option to every reader of the command line.
std::string Capitalised(std::string_view name, bool all) {
  std::string spelled(name);
  for (size_t i = 0; i < spelled.size(); ++i) {
    const bool letter = spelled[i] >= 'a' && spelled[i] <= 'z';
    if (letter && (all || i == 0)) {
      spelled[i] = static_cast<char>(spelled[i] - 'a' + 'A');
    }
  }
  return spelled;
}

TEST(Modes, EveryModeOptionIsTakenInAnyCase) {
  for (const ModeRow& row : ModeRows()) {
    const std::string_view name = row.option.substr(2);
    for (bool all : {false, true}) {
      const std::string typed = "--" + Capitalised(name, all);
      EXPECT_EQ(row.mode, ModeAskedFor({typed, "X"})) << typed;
      EXPECT_FALSE(ShowsPanel({typed, "X"})) << typed;
    }
  }
  for (const LongOption& option : LongOptions()) {
    std::string_view value;
    const std::string typed = "--" + Capitalised(option.name, true) +
                              (option.argument.empty() ? "" : "=Value");
    EXPECT_EQ(&option, FindLongOption(typed, &value)) << typed;
  }
  // The options of a mode too, and their values keep their case.
  const session::Command json = ParseCommand({"--JSON", "--Places=3"});
  EXPECT_EQ(Mode::kJson, json.mode);
  EXPECT_EQ(3, json.places);
  const session::Command html = ParseCommand({"--html", "--Title=X y", "F"});
  EXPECT_EQ("X y", html.title.value_or(""));
  const session::Command view = ParseCommand({"--View", "a.bul", "b.bul"});
  EXPECT_EQ(Mode::kView, view.mode);
  EXPECT_EQ((std::vector<std::string>{"a.bul", "b.bul"}), view.files);
}

// Every two modes of the table are refused together, by the same message,
// in the order given, whatever the case and whatever else is given.
TEST(Modes, EveryPairOfModesIsRefusedNamingBoth) {
  int pairs = 0;
  for (const ModeRow& first : ModeRows()) {
    for (const ModeRow& second : ModeRows()) {
      if (&first == &second) continue;
      const std::vector<std::string> parameters = {
          "-MC:\\BBS", Capitalised(first.option.substr(2), true), "FILE",
          std::string(second.option)};
      std::vector<std::string> typed = parameters;
      typed[1] = "--" + typed[1];
      try {
        ParseCommand(typed);
        ADD_FAILURE() << first.option << " with " << second.option;
      } catch (const session::UsageError& conflict) {
        EXPECT_EQ(std::string(first.option) + " and " +
                      std::string(second.option) + " cannot be used together",
                  conflict.message);
        EXPECT_EQ(session::kExitBadParameter, session::ExitCode(conflict));
      }
      ++pairs;
    }
  }
  EXPECT_EQ(7 * 6, pairs);
}

// The usage lines of the modes name every one-letter option each takes.
TEST(Modes, UsageLinesComeFromTheTable) {
  EXPECT_EQ(
      "Usage: ksrk --view FILE...\n"
      "       ksrk --ansi [--title=TEXT] FILE\n"
      "       ksrk --html [--title=TEXT] FILE\n"
      "       ksrk --json [-Mdir] [-Llevel] [-Hlevel] [-DMM/DD/YY] [-Wdays] "
      "[-Rcount] [--places=N] [--state=DIR] [--keep-days=N]\n"
      "       ksrk --report [-Mdir] [-Llevel] [-Hlevel] [-DMM/DD/YY] "
      "[-Wdays] [-Rcount] [--title=TEXT] [--places=N] [--state=DIR] "
      "[--keep-days=N]\n",
      ModeUsage(Mode::kJson));
  EXPECT_EQ("usage: ksrk --snapshot [-Mdir] [--state=DIR] [--keep-days=N]\n",
            ModeUsage(Mode::kSnapshot));
  EXPECT_EQ(
      "usage: ksrk --check [-Mdir] [-@listfile] [--strict] [template...]\n",
      ModeUsage(Mode::kCheck));
  for (const ModeRow& row : ModeRows()) {
    for (char letter : row.listed) {
      EXPECT_NE(std::string::npos,
                ModeUsage(row.mode).find(std::string("[-") + letter))
          << row.option << " " << letter;
    }
  }
  EXPECT_NE(std::string::npos,
            HelpText().find("statistics (-M -L -H -D -W -R) as JSON."));
}

}  // namespace
}  // namespace app
