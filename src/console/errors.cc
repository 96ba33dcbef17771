#include "console/errors.h"

#include "console/panel.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "run/settings.h"
#include "text/short_string.h"

namespace console {

namespace {

constexpr uint8_t kErrorColour = 12;

std::string_view OperationText(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpening:
      return "Error opening ";
    case FileOperation::kReading:
      return "Error reading from ";
    case FileOperation::kWriting:
      return "Error writing to ";
  }
  return "";
}

// "<what> "<name>"." for the files whose name the run holds.
text::Text QuotedName(std::string_view what, std::string_view name) {
  text::Text quoted = text::Join(what, "\"");
  quoted.Append(name);
  quoted.Append("\".");
  return quoted;
}

// The kind's text; false for a code that names no file.
bool KindText(FileKind kind, text::Text* kind_text) {
  switch (kind) {
    case FileKind::kConfiguration:
      *kind_text = "CONFIG.KS.";
      return true;
    case FileKind::kSystem:
      *kind_text = "SYSTEM.DAT.";
      return true;
    case FileKind::kUsers:
      *kind_text = "USERS.DAT.";
      return true;
    case FileKind::kHistory:
      *kind_text = "HISTORY.DAT.";
      return true;
    case FileKind::kListFile:
      *kind_text = QuotedName("list file ", run::g_settings.listFileName);
      return true;
    case FileKind::kTemplate:
      *kind_text = QuotedName("template ", run::g_job.templatePath);
      return true;
    case FileKind::kBulletin:
      *kind_text = QuotedName("bulletin ", run::g_job.bulletinPath);
      return true;
  }
  return false;
}

}  // namespace

void ReportFileError(FileOperation operation, FileKind kind) {
  text::Text kind_text;
  // A code that names no file shows nothing; the run stops all the same.
  if (KindText(kind, &kind_text)) {
    ShowStatus(text::Join(OperationText(operation), kind_text.view()).view(),
               kErrorColour);
  }
  StopProgram();
}

void ReportBadOption(std::string_view quoted) {
  text::Text message = text::Join("! \"", quoted);
  message.Append("\" - bad option/parameter specified.");
  SetColour(kErrorColour);
  Write(message.view());
  WriteLineEnd();
  FlushScreen();
  EndRun(0);
}

void StopProgram() {
  // The row below the status panel.
  GotoXY(1, 15);
  FlushScreen();
  EndRun(0);
}

}  // namespace console
