/*
 * Decides from the parameters whether help or version text replaces the run, builds that text and
 * writes it. RunAskedMode joins the steps: ModeAskedFor picks the mode and ModeText makes the text
 * for standard output. For a run it returns false with the console untouched.
 */
#include "app/modes.h"

#include "app/long_options.h"
#include "app/usage.h"
#include "io/file_error.h"
#include "platform/terminal.h"
#include "text/title.h"

namespace app {
namespace {

// The DOS ways to ask for help. Only these exact parameters: "-?X" stays a
// bad option.
bool AsksForHelpTheDosWay(const std::string& parameter) {
  return parameter == "-?" || parameter == "/?";
}

}  // namespace

Mode ModeAskedFor(const std::vector<std::string>& parameters) {
  bool version = false;
  for (const std::string& parameter : parameters) {
    std::string_view value;
    const LongOption* option = FindLongOption(parameter, &value);
    if (AsksForHelpTheDosWay(parameter) ||
        (option != nullptr && option->id == LongOptionId::kHelp)) {
      return Mode::kHelp;
    }
    if (option != nullptr && option->id == LongOptionId::kVersion) {
      // Only remembered, as a help request may still follow: "--version /?" is help.
      version = true;
    }
  }
  return version ? Mode::kVersion : Mode::kRun;
}

std::string ModeText(Mode mode) {
  std::string text;
  switch (mode) {
    case Mode::kRun:
      break;
    case Mode::kHelp:
      for (std::string_view line : UsageLines()) {
        text += line;
        text += '\n';
      }
      // A blank line parts the usage text from the long options.
      text += '\n';
      for (const std::string& line : LongOptionLines()) {
        text += line;
        text += '\n';
      }
      break;
    case Mode::kVersion:
      text += text::kVersionLine;
      text += '\n';
      text += text::kCreditLine;
      text += '\n';
      break;
  }
  return text;
}

bool RunAskedMode(console::Console& console,
                  const std::vector<std::string>& parameters) {
  Mode mode = ModeAskedFor(parameters);
  if (mode == Mode::kRun) return false;
  // Withdrawn before the write, so that the text goes out without the console's screen.
  console.painter.Withdraw();
  int error_number = platform::WriteStandardOutput(ModeText(mode));
  if (error_number != 0) io::ThrowIoFailure(error_number);
  return true;
}

}  // namespace app
