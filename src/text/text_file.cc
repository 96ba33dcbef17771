#include "text/text_file.h"

#include "console/run_end.h"

namespace text {
namespace {

constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kCtrlZ = 26;  // ends the text wherever it stands
constexpr int kEndOfFile = -1;
constexpr int kReadFailed = -2;

// Consumes the byte that PeekByte has just shown. The byte is in the file's
// buffer already, so this cannot fail short of a broken file.
bool SkipByte(platform::File* file) {
  char byte;
  int error_number = 0;
  return platform::ReadBytes(file, &byte, 1, &error_number) == 1;
}

}  // namespace

bool AtTextEnd(platform::File* file) {
  int error_number = 0;
  int next = platform::PeekByte(file, &error_number);
  if (next == kReadFailed) console::EndWithIoFailure(error_number);
  return next == kEndOfFile || next == kCtrlZ;
}

bool ReadTextLine(platform::File* file, Text* line) {
  line->Clear();
  int error_number = 0;
  // The characters of the line, up to its end or the 255th.
  while (!line->full()) {
    int next = platform::PeekByte(file, &error_number);
    if (next == kReadFailed) return false;
    if (next == kEndOfFile || next == kCarriageReturn || next == kCtrlZ) break;
    if (!SkipByte(file)) return false;
    line->Append(static_cast<char>(next));
  }
  // The rest of a longer line and its end: up to and including the CR. A
  // Ctrl-Z stays unread, so that the text ends there.
  for (;;) {
    int next = platform::PeekByte(file, &error_number);
    if (next == kReadFailed) return false;
    if (next == kEndOfFile || next == kCtrlZ) return true;
    if (!SkipByte(file)) return false;
    if (next == kCarriageReturn) break;
  }
  // One LF right after the CR belongs to the line end.
  int next = platform::PeekByte(file, &error_number);
  if (next == kReadFailed) return false;
  if (next == kLineFeed && !SkipByte(file)) return false;
  return true;
}

bool WriteTextLine(platform::File* file, std::string_view characters) {
  return WriteText(file, characters) && WriteText(file, "\r\n");
}

bool WriteText(platform::File* file, std::string_view characters) {
  int error_number = 0;
  return platform::WriteBytes(file, characters.data(), characters.size(),
                              &error_number);
}

}  // namespace text
