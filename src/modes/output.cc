/*
 * Sends text to standard output, turning a nonzero error number into an exception, and warnings to
 * standard error.
 */
#include "modes/output.h"

#include "platform/terminal.h"
#include "session/failure.h"

namespace modes {

void WriteOut(std::string_view text) {
  const int error_number = platform::WriteStandardOutput(text);
  if (error_number != 0) throw session::OutputFailure(error_number);
}

void WriteWarnings(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // The newline is added here, so lines come without one.
    platform::WriteStandardError(line + "\n");
  }
}

}  // namespace modes
