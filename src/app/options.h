#pragma once

// The one table of the command line: every option, short and long, is a
// row with its name, its argument, its line of --help and the modes it
// belongs to; every mode is a row with the option that asks for it, what
// its usage line shows and the one-letter options it takes. The parser
// (command_line.h), the usage lines and --help read these rows and no
// other list, so that none of them can miss an option.
//
// Long options are two dashes and a word ("--help"), with "=" and a value
// for those that take one ("--places=10"); names are compared without
// regard to case, as the one-letter options are; a value is kept as it was
// typed.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/command.h"

namespace app {

using session::Mode;

struct LongOption {
  std::string_view name;         // after the two dashes, in lower case
  std::string_view argument;     // the value's placeholder; empty: no value
  std::string_view description;  // the line --help shows ("{}": the
                                 // one-letter options of its mode)
  // The mode it asks for (kRun: it asks for none and goes with modes).
  Mode asks = Mode::kRun;
  // The modes it goes with, for an option that asks for none.
  std::span<const Mode> goesWith = {};
};

struct ShortOption {
  char letter;                // upper case
  std::string_view argument;  // its value in a usage line: "-Mdir"
};

struct ModeRow {
  Mode mode;
  std::string_view option;    // "--view"
  std::string_view operands;  // the files of its usage line
  // The one-letter options of its usage line, in order; it takes them.
  std::string_view listed;
  // The one-letter options it takes beside them (--check takes every option
  // of a run, so that a run's command line can be checked as it stands).
  std::string_view alsoTakes;
  // Its files are Linux paths as typed, "--" ends the options, and "/"
  // begins no option (the modes of Linux habits); else the DOS rules.
  bool linuxHabits;
};

std::span<const LongOption> LongOptions();
std::span<const ShortOption> ShortOptions();
std::span<const ModeRow> ModeRows();

// The row of a mode that an option asks for; nullptr for kRun, kUsage,
// kHelp and kVersion.
const ModeRow* RowOf(Mode mode);

// True when parameter begins with two dashes: a long option, known or not.
bool IsLongOption(std::string_view parameter);

// The long option that parameter names, with its value (after the "=") in
// *value; nullptr when it names none: an unknown name, a value given to an
// option that takes none, or none given to one that needs it.
const LongOption* FindLongOption(std::string_view parameter,
                                 std::string_view* value);

// The long option of that name (without dashes, in any case), whatever its
// value; nullptr for none.
const LongOption* LongOptionNamed(std::string_view name);

// Whether mode takes the one-letter option letter (upper case).
bool TakesLetter(const ModeRow& mode, char letter);

// One line per long option as --help lists them: the option (with
// "=PLACEHOLDER" when it takes a value) from column 10, as the usage text
// lists the one-letter options, then " - " and its description, the
// descriptions aligned.
std::vector<std::string> LongOptionLines();

// The usage lines of a mode of Linux habits, as a usage error shows them:
// for --check its own line, for the others the lines of the four.
std::string ModeUsage(Mode mode);

// "--ansi or --html": the modes an option goes with ("a run of bulletins"
// for the run itself).
std::string ModesOf(const LongOption& option);

// True for a switch of the run itself (--keep-going): it goes with no mode
// of its own, and the run keeps its panel.
bool IsRunSwitch(const LongOption& option);

}  // namespace app
