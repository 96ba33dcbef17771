/*
 * Builds the messages for file errors, bad options, interrupts and lock waits, and shows them on
 * the console passed in. The texts are made by functions that touch no screen; the Show functions
 * put them on the status line or, for a bad option, at the cursor. None of them ends the run
 * itself, which is left to the caller. A lock wait is a pair of calls that share
 * Console::beforeLockWait.
 */
#include "console/messages.h"

#include "console/colours.h"
#include "console/panel.h"
#include "console/screen.h"

namespace console {
namespace {

// The trailing space joins the text to the file's name.
std::string_view OperationText(io::FileOperation operation) {
  switch (operation) {
    case io::FileOperation::kOpening:
      return "Error opening ";
    case io::FileOperation::kReading:
      return "Error reading from ";
    case io::FileOperation::kWriting:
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

// The path is used only for the last three kinds. A kind outside the enum passes the switch and
// gives the empty text that FileErrorText tests for.
text::Text KindText(const io::FileError& error) {
  switch (error.kind) {
    case io::FileKind::kConfiguration:
      return text::Text("CONFIG.KS.");
    case io::FileKind::kSystem:
      return text::Text("SYSTEM.DAT.");
    case io::FileKind::kUsers:
      return text::Text("USERS.DAT.");
    case io::FileKind::kHistory:
      return text::Text("HISTORY.DAT.");
    case io::FileKind::kListFile:
      return QuotedName("list file ", error.path);
    case io::FileKind::kTemplate:
      return QuotedName("template ", error.path);
    case io::FileKind::kBulletin:
      return QuotedName("bulletin ", error.path);
  }
  return text::Text();
}

}  // namespace

text::Text FileErrorText(const io::FileError& error) {
  const text::Text kind = KindText(error);
  // Without this check a kind with no name would show a bare "Error opening ".
  if (kind.empty()) return kind;
  return text::Join(OperationText(error.operation), kind.view());
}

void ShowFileError(Console& console, const io::FileError& error) {
  // A kind that names no file shows no message; the run stops all the same.
  const text::Text message = FileErrorText(error);
  if (!message.empty()) ShowStatus(console, message.view(), kErrorColour);
  PlaceCursorBelowPanel(console);
}

void ShowInterrupted(Console& console) {
  // An interrupt can come before there is a status line to show it on.
  if (!console.panelDrawn) return;
  ShowStatus(console, "Interrupted", kErrorColour);
  PlaceCursorBelowPanel(console);
}

void ShowBadOption(Console& console, std::string_view quoted) {
  text::Text message = text::Join("! \"", quoted);
  message.Append("\" - bad option/parameter specified.");
  SetColour(console.screen, kErrorColour);
  Write(console.screen, message.view());
  WriteLineEnd(console.screen);
  FlushScreen(console);
}

text::Text LockWaitText(io::FileKind kind, std::string_view path) {
  std::string_view name;
  switch (kind) {
    case io::FileKind::kConfiguration:
      name = "CONFIG.KS";
      break;
    case io::FileKind::kSystem:
      name = "SYSTEM.DAT";
      break;
    case io::FileKind::kUsers:
      name = "USERS.DAT";
      break;
    case io::FileKind::kHistory:
      name = "HISTORY.DAT";
      break;
    case io::FileKind::kListFile:
    case io::FileKind::kTemplate:
    case io::FileKind::kBulletin: {
      // A path that ends in a separator gives an empty name: last + 1 is then the size, which
      // substr accepts.
      size_t last = path.find_last_of("\\/:");
      name = last == std::string_view::npos ? path : path.substr(last + 1);
      break;
    }
  }
  text::Text message = text::Join("Waiting for ", name);
  message.Append(": locked by another process");
  return message;
}

void ShowLockWait(Console& console, io::FileKind kind, std::string_view path) {
  // Must come before ShowStatus, which overwrites the status line. There is one saved screen, so a
  // second call before EndLockWait would save the waiting message itself.
  console.beforeLockWait = console.screen;
  ShowStatus(console, LockWaitText(kind, path).view(), kProgressColour);
}

// Needs a ShowLockWait before it, and drops whatever was drawn since. The assignment changes the
// model only; the flush brings it to the terminal.
void EndLockWait(Console& console) {
  console.screen = console.beforeLockWait;
  FlushScreen(console);
}

}  // namespace console
