#pragma once

// Text files line by line: templates and list files are read, bulletins
// written. A line ends at CR (with one LF after it skipped) or at a LF
// alone, so DOS and Linux line ends both work; a Ctrl-Z ends the text
// wherever it stands. Written lines end with CR LF.

#include <string>
#include <string_view>

#include "platform/file.h"
#include "text/short_string.h"

namespace io {

// True when the file holds no further character or the next one is Ctrl-Z.
// A failure of the test throws an IoFailure.
bool AtTextEnd(platform::File* file);

// Reads the next line into line (at most 255 characters; the rest of a
// longer line is skipped). Returns false with *error_number set when the
// read failed.
bool ReadTextLine(platform::File* file, text::Text* line, int* error_number);

// What ReadTextLine passes over, for the template checker, which names
// what a run does not read.
struct LineEnding {
  // The characters after the 255th, up to the line end, that the line
  // loses.
  std::string beyond;
  // The line ended at a Ctrl-Z (which stays unread), not at a line end or
  // the end of the file.
  bool atCtrlZ = false;
};

// ReadTextLine, which also tells what it passed over in *ending.
bool ReadTextLine(platform::File* file, text::Text* line, int* error_number,
                  LineEnding* ending);

// Writes the characters followed by CR LF. Returns false with
// *error_number set when the write failed.
bool WriteTextLine(platform::File* file, std::string_view characters,
                   int* error_number);
// Writes the characters without a line end.
bool WriteText(platform::File* file, std::string_view characters,
               int* error_number);

}  // namespace io
