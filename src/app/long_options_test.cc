/*
 * Checks the long option lookup, the help lines made from the same table, and the choice between a
 * run, the help and the version. The lookup and mode tests walk tables of cases and print the
 * failing parameters. The help line test walks LongOptions() beside LongOptionLines(), so a new
 * table row is checked without a change here. The tests share no state and need no order.
 */
#include "app/long_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modes.h"
#include "text/title.h"

namespace app {
namespace {

TEST(LongOptions, AreFoundByNameInAnyCase) {
  struct Case {
    const char* parameter;
    const LongOptionId* id;  // nullptr: names no long option
  };
  // Named constants give the cases an address to point at, which lets nullptr stand for no match.
  static constexpr LongOptionId kHelp = LongOptionId::kHelp;
  static constexpr LongOptionId kVersion = LongOptionId::kVersion;
  const Case kCases[] = {
      {"--help", &kHelp},   {"--HELP", &kHelp},    {"--Version", &kVersion},
      {"--help=", nullptr}, {"--helpme", nullptr}, {"--hel", nullptr},
      {"--", nullptr},      {"-help", nullptr},    {"--=help", nullptr},
      {"help", nullptr},
  };
  for (const Case& c : kCases) {
    // A start value that no case expects shows that a match really sets the value to empty.
    std::string_view value = "unchanged";
    const LongOption* option = FindLongOption(c.parameter, &value);
    if (c.id == nullptr) {
      EXPECT_EQ(nullptr, option) << c.parameter;
    } else {
      ASSERT_NE(nullptr, option) << c.parameter;
      EXPECT_EQ(*c.id, option->id) << c.parameter;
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
    // 11 is the 9 leading spaces plus the two dashes.
    EXPECT_EQ("         --" + std::string(option.name),
              lines[i].substr(0, 11 + option.name.size()));
    size_t at = lines[i].find(" - ");
    ASSERT_NE(std::string::npos, at) << lines[i];
    // The first line fixes where the dash stands, and the rest must agree with it.
    if (dash == std::string::npos) dash = at;
    EXPECT_EQ(dash, at) << lines[i];
    EXPECT_EQ(option.description, lines[i].substr(at + 3));
    EXPECT_LE(lines[i].size(), 79u) << lines[i];
  }
}

// The cases mix order and bad parameters, since a help request must win even when it comes after
// --version or "-x".
TEST(Modes, HelpWinsOverEverythingThenTheVersion) {
  using Parameters = std::vector<std::string>;
  struct Case {
    Parameters parameters;
    Mode mode;
  };
  const Case kCases[] = {
      {{}, Mode::kRun},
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
            ModeText(Mode::kVersion));
  EXPECT_EQ("", ModeText(Mode::kRun));
}

}  // namespace
}  // namespace app
