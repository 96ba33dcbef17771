/*
 * Passes a text file line by line to a callback, then checks whether a Ctrl-Z cut the text short
 * of the file's real end. CheckTextLines keeps the line count, the last line's length and how it
 * ended, and gives them to CheckTextEnd, which must find the file standing where line reading
 * stopped.
 */
#include "check/text_lines.h"

#include <string_view>

#include "io/file_error.h"
#include "platform/file.h"

namespace check {
namespace {

constexpr int kCtrlZ = 26;

// The bytes after the Ctrl-Z the file stands at, read to the end.
size_t BytesAfterCtrlZ(io::OpenFile* file) {
  int error_number = 0;
  // Steps over the Ctrl-Z itself, so that it is not counted in the rest.
  platform::ConsumeBytes(&file->file, 1);
  size_t rest = 0;
  std::string_view bytes;
  for (;;) {
    if (!platform::BufferedBytes(&file->file, &bytes, &error_number)) {
      file->Fail(io::FileOperation::kReading, error_number);
    }
    if (bytes.empty()) return rest;
    rest += bytes.size();
    // Consuming the whole span moves the loop on; otherwise the same bytes would be counted again.
    platform::ConsumeBytes(&file->file, bytes.size());
  }
}

}  // namespace

void CheckTextLines(
    io::OpenFile* file, const std::string& shown,
    const std::function<void(const text::Text&, const io::LineEnding&)>& line,
    std::vector<Finding>* findings) {
  text::Text read;
  io::LineEnding ending;
  int lines = 0;
  int last_length = 0;
  while (!io::AtTextEnd(&file->file)) {
    int error_number = 0;
    if (!io::ReadTextLine(&file->file, &read, &error_number, &ending)) {
      file->Fail(io::FileOperation::kReading, error_number);
    }
    ++lines;
    // Characters past the cut count too, so the Ctrl-Z's column is its place in the file's line:
    // 255 read and 10 beyond put it at column 266.
    last_length = read.size() + static_cast<int>(ending.beyond.size());
    line(read, ending);
  }
  CheckTextEnd(file, shown, lines, last_length, ending.atCtrlZ, findings);
}

void CheckTextEnd(io::OpenFile* file, const std::string& shown, int last_line,
                  int last_length, bool last_at_ctrl_z,
                  std::vector<Finding>* findings) {
  int error_number = 0;
  const int next = platform::PeekByte(&file->file, &error_number);
  if (next == -2) file->Fail(io::FileOperation::kReading, error_number);
  if (next != kCtrlZ) return;
  // The Ctrl-Z stands after the last line's characters when it ended that
  // line, else at the start of the next.
  const int line = last_at_ctrl_z ? last_line : last_line + 1;
  const int column = last_at_ctrl_z ? last_length + 1 : 1;
  const size_t rest = BytesAfterCtrlZ(file);
  if (rest == 0) return;  // the old end-of-file mark: nothing is lost
  findings->push_back(Finding{
      shown, line, column,
      "a Ctrl-Z ends the text here: " +
          (rest == 1 ? std::string("the byte after it is")
                     : "the " + std::to_string(rest) + " bytes after it are") +
          " not read"});
}

std::string LongLineText(size_t length) {
  return "the line has " + std::to_string(length) +
         " characters; a run reads the first 255 and drops the rest";
}

}  // namespace check
