/*
 * Keeps the options and modes of the command line in constant tables and derives the lookups, the
 * usage lines and the help lines from them. A long option is tied to modes in one of two ways: it
 * asks for one, or it lists those it goes with; RowOf leads from a mode to its row, where the
 * one-letter options it takes are held. The text builders walk the tables in order, so the order
 * of rows is the order of the output. The tables are never modified, and the pointers and spans
 * handed out refer to them, so they stay valid for the whole program.
 */
#include "app/options.h"

#include <algorithm>

#include "text/characters.h"

namespace app {
namespace {

// The rows below keep spans over these arrays, not copies, so the arrays need static storage and
// must be declared before the table. Their order is also the order in which ModesOf names the
// modes.
constexpr Mode kTitleModes[] = {Mode::kAnsi, Mode::kHtml, Mode::kReport};
constexpr Mode kPlacesModes[] = {Mode::kJson, Mode::kReport};
constexpr Mode kStoreModes[] = {Mode::kRun, Mode::kSnapshot, Mode::kJson,
                                Mode::kReport};
constexpr Mode kStrictModes[] = {Mode::kCheck};
// The run itself: a switch of the run goes with no other mode.
constexpr Mode kRunModes[] = {Mode::kRun};

// Append a row to add a long option; --help lists it at once.
constexpr LongOption kLongOptions[] = {
    {"help", "", "Show this help (also -? or /?) and end.", Mode::kHelp},
    {"version", "", "Show the version and the credit line and end.",
     Mode::kVersion},
    {"view", "", "Show each bulletin file after it as callers see it.",
     Mode::kView},
    {"ansi", "", "Write the bulletin file after it as ANSI with SAUCE.",
     Mode::kAnsi},
    {"html", "", "Write the bulletin file after it as a web page.",
     Mode::kHtml},
    {"title", "TEXT", "Title of --ansi or --html (file name) or --report.",
     Mode::kRun, kTitleModes},
    {"json", "", "Write a run's statistics ({}) as JSON.", Mode::kJson},
    {"report", "", "Write the statistics ({}) as one page.", Mode::kReport},
    {"places", "N", "Places of a counter for --json, --report: 1-99 (10).",
     Mode::kRun, kPlacesModes},
    {"check", "", "Check the templates or -@ list given; write nothing.",
     Mode::kCheck},
    {"snapshot", "", "Take the users' snapshot of today and nothing else.",
     Mode::kSnapshot},
    {"state", "DIR", "Folder of the snapshots (KSRK_STATE; else KSRKSNAP).",
     Mode::kRun, kStoreModes},
    {"keep-days", "N", "Days of snapshots kept, 1-99999 (default 400).",
     Mode::kRun, kStoreModes},
    {"strict", "", "With --check: notes, too, make the exit code 1.",
     Mode::kRun, kStrictModes},
    {"keep-going", "", "Go on past a -@ line that fails; list them at the end.",
     Mode::kRun, kRunModes},
};

// The one-letter options as a mode's usage line shows their values.
constexpr ShortOption kShortOptions[] = {
    {'M', "dir"},   {'R', "count"},    {'@', "listfile"}, {'L', "level"},
    {'H', "level"}, {'D', "MM/DD/YY"}, {'W', "days"},     {'P', "days"},
    {'F', "calls"}, {'A', ""},         {'B', ""},         {'E', ""},
    {'C', ""},
};

// Each letter in the two strings needs a row in kShortOptions, or a usage line would show the
// wrong argument for it. Modes without a row here, such as kRun and kHelp, make RowOf return
// nullptr.
constexpr ModeRow kModes[] = {
    {Mode::kView, "--view", "FILE...", "", "", true},
    {Mode::kAnsi, "--ansi", "FILE", "", "", true},
    {Mode::kHtml, "--html", "FILE", "", "", true},
    {Mode::kJson, "--json", "", "MLHDWR", "PF", true},
    {Mode::kReport, "--report", "", "MLHDWR", "PF", true},
    {Mode::kCheck, "--check", "[template...]", "M@", "RLHDWPFABEC", false},
    {Mode::kSnapshot, "--snapshot", "", "M", "R", false},
};

// Only the typed side is lowered, so a name in the table must be in lower case to be found.
// Passing both ends of both ranges makes different lengths unequal: "hel" does not match "help".
bool SameName(std::string_view typed, std::string_view name) {
  return std::equal(typed.begin(), typed.end(), name.begin(), name.end(),
                    [](char a, char b) { return text::LowerCaseChar(a) == b; });
}

std::string Spelled(const LongOption& option) {
  std::string spelled = "--";
  spelled += option.name;
  if (!option.argument.empty()) {
    spelled += '=';
    spelled += option.argument;
  }
  return spelled;
}

// A letter without a row falls back to the first row, that of M, so the reference is always valid
// but its argument would then be "dir".
const ShortOption& ShortOptionOf(char letter) {
  for (const ShortOption& option : kShortOptions) {
    if (option.letter == letter) return option;
  }
  return kShortOptions[0];
}

// "-M -L -H": the one-letter options a mode lists.
std::string LetterList(const ModeRow& mode) {
  std::string list;
  for (char letter : mode.listed) {
    if (!list.empty()) list += ' ';
    list += '-';
    list += letter;
  }
  return list;
}

// Fills the "{}" of a description with the letters of the mode the option asks for: "({})" in the
// row of --json becomes "(-M -L -H -D -W -R)". Only the first slot is replaced, and an option
// whose mode has no row keeps its text unchanged.
std::string Description(const LongOption& option) {
  std::string text(option.description);
  const size_t slot = text.find("{}");
  const ModeRow* mode = RowOf(option.asks);
  if (slot != std::string::npos && mode != nullptr) {
    text.replace(slot, 2, LetterList(*mode));
  }
  return text;
}

// "ksrk --json [-Mdir] ... [--places=N]": the options from the table.
std::string UsageLine(const ModeRow& mode) {
  std::string line = "ksrk ";
  line += mode.option;
  for (char letter : mode.listed) {
    line += " [-";
    line += letter;
    line += ShortOptionOf(letter).argument;
    line += ']';
  }
  // Adds the long options whose goesWith holds this mode, in table order: --snapshot gets
  // "[--state=DIR] [--keep-days=N]" and not "[--title=TEXT]".
  for (const LongOption& option : kLongOptions) {
    if (std::find(option.goesWith.begin(), option.goesWith.end(), mode.mode) !=
        option.goesWith.end()) {
      line += " [" + Spelled(option) + "]";
    }
  }
  if (!mode.operands.empty()) {
    line += ' ';
    line += mode.operands;
  }
  return line;
}

}  // namespace

std::span<const LongOption> LongOptions() { return kLongOptions; }
std::span<const ShortOption> ShortOptions() { return kShortOptions; }
std::span<const ModeRow> ModeRows() { return kModes; }

const ModeRow* RowOf(Mode mode) {
  for (const ModeRow& row : kModes) {
    if (row.mode == mode) return &row;
  }
  return nullptr;
}

// The bare "--" counts as well, though FindLongOption finds no option for its empty name.
bool IsLongOption(std::string_view parameter) {
  return parameter.size() >= 2 && parameter[0] == '-' && parameter[1] == '-';
}

const LongOption* LongOptionNamed(std::string_view name) {
  for (const LongOption& option : kLongOptions) {
    if (SameName(name, option.name)) return &option;
  }
  return nullptr;
}

const LongOption* FindLongOption(std::string_view parameter,
                                 std::string_view* value) {
  if (!IsLongOption(parameter)) return nullptr;
  // For "--places=10" the word is "places=10" and the "=" is at 6, giving the name "places" and
  // the value "10". Without an "=" the position is npos, and substr then takes the whole word as
  // the name.
  std::string_view word = parameter.substr(2);
  size_t equals = word.find('=');
  const LongOption* option = LongOptionNamed(word.substr(0, equals));
  if (option == nullptr) return nullptr;
  bool takes_value = !option->argument.empty();
  // The "=" must be there exactly when the option has a placeholder: "--help=" and a bare
  // "--places" are both refused. *value is written only after this test, and it is a view into
  // parameter, so it must not outlive that text.
  if (takes_value != (equals != std::string_view::npos)) return nullptr;
  *value = takes_value ? word.substr(equals + 1) : std::string_view();
  return option;
}

// The letters in the rows are upper case and are compared as they stand, so the caller must pass
// an upper-case letter.
bool TakesLetter(const ModeRow& mode, char letter) {
  return mode.listed.find(letter) != std::string_view::npos ||
         mode.alsoTakes.find(letter) != std::string_view::npos;
}

std::vector<std::string> LongOptionLines() {
  // A first pass finds the widest spelling so that the second can pad to it. With "--keep-days=N"
  // the width is 13, so "--help" gets 7 spaces. As width is the maximum, the subtraction below
  // cannot wrap around.
  size_t width = 0;
  for (const LongOption& option : kLongOptions) {
    width = std::max(width, Spelled(option).size());
  }
  std::vector<std::string> lines;
  for (const LongOption& option : kLongOptions) {
    std::string line(9, ' ');
    std::string spelled = Spelled(option);
    line += spelled;
    line.append(width - spelled.size(), ' ');
    line += " - ";
    line += Description(option);
    lines.push_back(line);
  }
  return lines;
}

std::string ModeUsage(Mode mode) {
  const ModeRow* own = RowOf(mode);
  // A mode under the DOS rules gets its single line. A mode without a row falls through to the
  // group, as the modes of Linux habits do.
  if (own != nullptr && !own->linuxHabits) {
    return "usage: " + UsageLine(*own) + "\n";
  }
  std::string usage;
  for (const ModeRow& row : kModes) {
    if (!row.linuxHabits) continue;
    // The seven spaces are as wide as "Usage: ", so the later lines start under the first.
    usage += usage.empty() ? "Usage: " : "       ";
    usage += UsageLine(row) + "\n";
  }
  return usage;
}

std::string ModesOf(const LongOption& option) {
  std::string modes;
  for (size_t i = 0; i < option.goesWith.size(); ++i) {
    // The last separator is " or " and earlier ones are commas: three modes give "--ansi, --html
    // or --report", and a single mode gets no separator.
    if (i > 0) modes += i + 1 == option.goesWith.size() ? " or " : ", ";
    const ModeRow* row = RowOf(option.goesWith[i]);
    modes += row != nullptr ? row->option : "a run of bulletins";
  }
  return modes;
}

bool IsRunSwitch(const LongOption& option) {
  // The size matters: --state also lists kRun, but it goes with three other modes too, so it is
  // not a switch of the run.
  return option.goesWith.size() == 1 && option.goesWith[0] == Mode::kRun;
}

}  // namespace app
