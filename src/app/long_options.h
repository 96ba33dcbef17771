#pragma once

// The long options: two dashes and a word ("--help"), with "=" and a value
// for those that take one ("--places=10"). They use a space that the
// one-letter DOS options never used, so every command line that worked
// before keeps its meaning; an unknown long option is a bad option like any
// other. Names are compared without regard to case, as the one-letter
// options are; a value is kept as it was typed.
//
// The table in long_options.cc is the one list of them: --help shows its
// rows, and the command line knows no other.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class LongOptionId {
  kHelp,
  kVersion,
  kView,
  kAnsi,
  kHtml,
  kTitle,
  kJson,
  kPlaces,
  kCheck,
};

struct LongOption {
  LongOptionId id;
  std::string_view name;         // after the two dashes, in lower case
  std::string_view argument;     // the value's placeholder; empty: no value
  std::string_view description;  // the line --help shows for it
};

// Every long option, in the order --help lists them.
std::span<const LongOption> LongOptions();

// True when parameter begins with two dashes: a long option, known or not.
bool IsLongOption(std::string_view parameter);

// The long option that parameter names, with its value (after the "=") in
// *value; nullptr when it names none: an unknown name, a value given to an
// option that takes none, or none given to one that needs it.
const LongOption* FindLongOption(std::string_view parameter,
                                 std::string_view* value);

// One line per long option as --help lists them: the option (with
// "=PLACEHOLDER" when it takes a value) from column 10, as the usage text
// lists the one-letter options, then " - " and its description, the
// descriptions aligned.
std::vector<std::string> LongOptionLines();

}  // namespace app
