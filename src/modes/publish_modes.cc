#include "modes/publish_modes.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "modes/output.h"
#include "platform/file.h"
#include "platform/process_end.h"
#include "platform/terminal.h"
#include "session/failure.h"
#include "text/glyphs.h"
#include "view/ansi.h"
#include "view/html.h"
#include "view/rendering.h"
#include "view/terminal.h"

namespace modes {
namespace {

// The bytes of a bulletin the sysop named; a file that holds a NUL byte
// where the BBS would show it is no text file (a record file, a program).
std::string ReadBulletin(const std::string& path) {
  std::string bytes;
  int error_number = 0;
  if (!platform::ReadWholeFile(path, &bytes, &error_number)) {
    const char* why = error_number == EINVAL ? "not a regular file"
                                             : std::strerror(error_number);
    throw session::UnreadableFile(path + ": " + why);
  }
  if (view::ShownBytes(bytes).find('\0') != std::string_view::npos) {
    throw session::UnreadableFile(path +
                                  ": not a text file (it holds NUL bytes)");
  }
  return bytes;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TitleOf(const session::Command& command) {
  return command.title.has_value() ? *command.title
                                   : BaseName(command.files[0]);
}

bool NoColourAsked(session::Env& env) {
  const std::optional<std::string> no_color = env.Variable("NO_COLOR");
  return no_color.has_value() && !no_color->empty();
}

// One file, in colour with its pauses or as plain text.
void Show(const std::string& bytes, bool colour, bool* prompts) {
  const view::Rendering rendering = view::Render(bytes);
  if (!colour) {
    WriteOut(view::PlainText(rendering));
    return;
  }
  const std::vector<std::string> pieces =
      view::TerminalText(rendering, *prompts);
  for (size_t i = 0; i < pieces.size(); ++i) {
    WriteOut(pieces[i]);
    // Without a key to wait for (the input ended), the pauses pass.
    if (i + 1 < pieces.size() && !platform::WaitForKey()) *prompts = false;
  }
}

}  // namespace

int RunView(const session::Command& command, session::Env& env) {
  int columns = 0, rows = 0;
  const bool colour =
      platform::PaintableTerminal(&columns, &rows) && !NoColourAsked(env);
  bool prompts = colour && platform::StandardInputIsTerminal();
  // Ctrl-C at a pause gives the terminal its modes back.
  if (prompts) platform::InstallInterruptHandlers(true);
  int exit_code = 0;
  for (const std::string& file : command.files) {
    std::string bytes;
    try {
      bytes = ReadBulletin(file);
    } catch (const session::UnreadableFile& failure) {
      platform::WriteStandardError(session::Diagnostic(failure) + "\n");
      exit_code = session::kExitFileError;
      continue;
    }
    Show(bytes, colour, &prompts);
  }
  return exit_code;
}

int RunAnsi(const session::Command& command, session::Env& env) {
  const view::Rendering rendering =
      view::Render(ReadBulletin(command.files[0]));
  const platform::LocalTime now = env.Now();
  WriteOut(view::AnsiFile(rendering,
                          text::CodePage437FromUtf8(TitleOf(command)),
                          view::SauceDate{now.year, now.month, now.day}));
  return 0;
}

int RunHtml(const session::Command& command, session::Env&) {
  const view::Rendering rendering =
      view::Render(ReadBulletin(command.files[0]));
  WriteOut(view::HtmlPage(rendering, TitleOf(command)));
  return 0;
}

}  // namespace modes
