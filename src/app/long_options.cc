/*
 * Matches a typed parameter against one constant table of long options, and lays the same table
 * out as help lines. FindLongOption strips the two dashes, splits the rest at the first equals
 * sign and walks the rows. LongOptionLines walks the same rows, so matching and help cannot list
 * different options. The table is constant, so calls share no changing state and may come in any
 * order.
 */
#include "app/long_options.h"

#include <algorithm>

namespace app {
namespace {

// Append a row to add a long option; --help lists it at once.
constexpr LongOption kLongOptions[] = {
    {LongOptionId::kHelp, "help", "",
     "Show this help (also -? or /?) and end."},
    {LongOptionId::kVersion, "version", "",
     "Show the version and the credit line and end."},
    {LongOptionId::kView, "view", "",
     "Show each bulletin file after it as callers see it."},
    {LongOptionId::kAnsi, "ansi", "",
     "Write the bulletin file after it as ANSI with SAUCE."},
    {LongOptionId::kHtml, "html", "",
     "Write the bulletin file after it as a web page."},
    {LongOptionId::kTitle, "title", "TEXT",
     "Title of the --ansi or --html output (the file's name)."},
    {LongOptionId::kJson, "json", "",
     "Write the statistics of a run (-M -L -H -D -R) as JSON."},
    {LongOptionId::kPlaces, "places", "N",
     "Places of each counter for --json, 1-99 (default 10)."},
    {LongOptionId::kCheck, "check", "",
     "Check the templates or -@ list given; write nothing."},
};

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The four-iterator std::equal also compares lengths, so "hel" and "helpme" both miss "help". Only
// the typed side is lowered, so a table name with a capital would never match.
bool SameName(std::string_view typed, std::string_view name) {
  return std::equal(typed.begin(), typed.end(), name.begin(), name.end(),
                    [](char a, char b) { return LowerCase(a) == b; });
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

}  // namespace

std::span<const LongOption> LongOptions() { return kLongOptions; }

bool IsLongOption(std::string_view parameter) {
  return parameter.size() >= 2 && parameter[0] == '-' && parameter[1] == '-';
}

const LongOption* FindLongOption(std::string_view parameter,
                                 std::string_view* value) {
  if (!IsLongOption(parameter)) return nullptr;
  std::string_view word = parameter.substr(2);
  size_t equals = word.find('=');
  std::string_view name = word.substr(0, equals);
  for (const LongOption& option : kLongOptions) {
    if (!SameName(name, option.name)) continue;
    bool takes_value = !option.argument.empty();
    // A row with an argument needs the equals sign and a row without one refuses it: "--help="
    // fails, while "--title=" passes with an empty value. On failure *value is left untouched.
    if (takes_value != (equals != std::string_view::npos)) return nullptr;
    *value = takes_value ? word.substr(equals + 1) : std::string_view();
    return &option;
  }
  return nullptr;
}

std::vector<std::string> LongOptionLines() {
  size_t width = 0;
  for (const LongOption& option : kLongOptions) {
    // The longest spelling, "--title=TEXT", sets the width at 12, so "--help" is padded with 6
    // spaces.
    width = std::max(width, Spelled(option).size());
  }
  std::vector<std::string> lines;
  for (const LongOption& option : kLongOptions) {
    std::string line(9, ' ');
    std::string spelled = Spelled(option);
    line += spelled;
    line.append(width - spelled.size(), ' ');
    line += " - ";
    line += option.description;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace app
