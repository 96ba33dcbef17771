#include "io/text_file.h"

#include <algorithm>
#include <cstring>

#include "io/file_error.h"

namespace io {
namespace {

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr char kCtrlZ = 26;  // ends the text wherever it stands
constexpr int kEndOfFile = -1;
constexpr int kReadFailed = -2;

// The index of the first CR, LF or Ctrl-Z in bytes, or its size when none
// is there. Each is looked for with memchr, in windows of a few lines'
// length, so that a file of one kind of line end is not searched to its
// end for the other kind at every line.
size_t LineStop(std::string_view bytes) {
  constexpr size_t kWindow = 512;
  for (size_t start = 0; start < bytes.size(); start += kWindow) {
    const char* window = bytes.data() + start;
    const size_t size = std::min(kWindow, bytes.size() - start);
    size_t stop = size;
    for (char end : {kCarriageReturn, kLineFeed, kCtrlZ}) {
      const void* found = std::memchr(window, end, stop);
      if (found != nullptr) {
        stop = static_cast<size_t>(static_cast<const char*>(found) - window);
      }
    }
    if (stop < size) return start + stop;
  }
  return bytes.size();
}

}  // namespace

bool AtTextEnd(platform::File* file) {
  int error_number = 0;
  int next = platform::PeekByte(file, &error_number);
  if (next == kReadFailed) ThrowIoFailure(error_number);
  return next == kEndOfFile || next == kCtrlZ;
}

// The line is scanned in the file's buffer a stretch at a time: the first
// 255 characters are kept, the rest of a longer line is passed over.
bool ReadTextLine(platform::File* file, text::Text* line, int* error_number,
                  LineEnding* ending) {
  line->Clear();
  if (ending != nullptr) *ending = LineEnding();
  std::string_view bytes;
  for (;;) {
    if (!platform::BufferedBytes(file, &bytes, error_number)) return false;
    if (bytes.empty()) return true;  // the file ends the line
    size_t stop = LineStop(bytes);
    if (ending != nullptr) {
      size_t kept = static_cast<size_t>(text::Text::kCapacity - line->size());
      if (stop > kept) ending->beyond.append(bytes.substr(kept, stop - kept));
    }
    line->Append(bytes.substr(0, stop));
    if (stop == bytes.size()) {
      platform::ConsumeBytes(file, stop);
      continue;
    }
    // A Ctrl-Z stays unread, so that the text ends there.
    if (bytes[stop] == kCtrlZ) {
      platform::ConsumeBytes(file, stop);
      if (ending != nullptr) ending->atCtrlZ = true;
      return true;
    }
    // A LF alone ends the line, as Linux editors write them.
    const bool carriage_return = bytes[stop] == kCarriageReturn;
    if (!carriage_return) {
      platform::ConsumeBytes(file, stop + 1);  // the line end itself
      return true;
    }
    // One LF right after the CR belongs to the line end; when the buffer
    // shows the byte after the CR, it is looked at there.
    if (stop + 1 < bytes.size()) {
      const bool line_feed = bytes[stop + 1] == kLineFeed;
      platform::ConsumeBytes(file, stop + (line_feed ? 2 : 1));
      return true;
    }
    platform::ConsumeBytes(file, stop + 1);
    break;
  }
  // The CR ended the buffer: the LF, if any, is in the next one.
  if (!platform::BufferedBytes(file, &bytes, error_number)) return false;
  if (!bytes.empty() && bytes[0] == kLineFeed) platform::ConsumeBytes(file, 1);
  return true;
}

bool ReadTextLine(platform::File* file, text::Text* line, int* error_number) {
  return ReadTextLine(file, line, error_number, nullptr);
}

bool WriteTextLine(platform::File* file, std::string_view characters,
                   int* error_number) {
  return WriteText(file, characters, error_number) &&
         WriteText(file, "\r\n", error_number);
}

bool WriteText(platform::File* file, std::string_view characters,
               int* error_number) {
  return platform::WriteBytes(file, characters.data(), characters.size(),
                              error_number);
}

}  // namespace io
