/*
 * Translates a caught failure into its status text, its diagnostic and its exit code. Each
 * function tests the dynamic type in turn and the first match wins, so a new failure type needs a
 * look at all three, and a derived type must be tested before its base.
 */
#include "session/failure.h"

#include <cstring>

#include "console/diagnostics.h"
#include "console/messages.h"
#include "platform/process_end.h"

namespace session {

std::string StatusLine(const io::Failure& failure) {
  if (const auto* file = dynamic_cast<const io::FileError*>(&failure)) {
    return console::FileErrorText(*file).str();
  }
  if (const auto* refusal = dynamic_cast<const Refusal*>(&failure)) {
    return refusal->status;
  }
  return "";
}

std::string Diagnostic(const io::Failure& failure) {
  if (const auto* file = dynamic_cast<const io::FileError*>(&failure)) {
    return console::FileErrorDiagnostic(*file);
  }
  if (const auto* bad = dynamic_cast<const BadOption*>(&failure)) {
    return console::BadOptionDiagnostic(bad->quoted.view(), bad->hint);
  }
  if (const auto* usage = dynamic_cast<const UsageError*>(&failure)) {
    return "ksrk: " + usage->message;
  }
  if (const auto* refusal = dynamic_cast<const Refusal*>(&failure)) {
    std::string_view text = refusal->status;
    // "! Kestrane is setup..." becomes "ksrk: Kestrane is setup..."; a status without that prefix
    // is kept whole.
    if (text.starts_with("! ")) text.remove_prefix(2);
    return "ksrk: " + std::string(text);
  }
  if (const auto* file = dynamic_cast<const UnreadableFile*>(&failure)) {
    return "ksrk: " + file->message;
  }
  if (const auto* output = dynamic_cast<const OutputFailure*>(&failure)) {
    return std::string("ksrk: cannot write standard output: ") +
           std::strerror(output->errorNumber);
  }
  if (const auto* io = dynamic_cast<const io::IoFailure*>(&failure)) {
    // Without a positive error number, the report gets the code that ExitCodeForIoFailure gives
    // for 0, matching what ExitCode returns for an errorNumber of 0.
    return platform::IoFailureReport(io->errorNumber > 0
                                         ? io->errorNumber
                                         : platform::ExitCodeForIoFailure(0));
  }
  return "";
}

int ExitCode(const io::Failure& failure) {
  if (dynamic_cast<const BadOption*>(&failure) != nullptr ||
      dynamic_cast<const UsageError*>(&failure) != nullptr) {
    return kExitBadParameter;
  }
  if (const auto* refusal = dynamic_cast<const Refusal*>(&failure)) {
    return refusal->exitCode;
  }
  if (const auto* io = dynamic_cast<const io::IoFailure*>(&failure)) {
    return platform::ExitCodeForIoFailure(io->errorNumber);
  }
  // UnreadableFile and OutputFailure end up here, as does any failure type not tested above.
  return kExitFileError;
}

}  // namespace session
