#pragma once

// Text files line by line: templates and list files are read, bulletins
// written. A line ends at CR (with one LF after it skipped); a LF alone is
// an ordinary character; a Ctrl-Z ends the text wherever it stands.

#include <string_view>

#include "platform/file.h"
#include "text/short_string.h"

namespace text {

// True when the file holds no further character or the next one is Ctrl-Z.
// A failure of the test ends the run as an unexpected input/output failure.
bool AtTextEnd(platform::File* file);

// Reads the next line into line (at most 255 characters; the rest of a
// longer line is skipped). Returns false when the read failed.
bool ReadTextLine(platform::File* file, Text* line);

// Writes the characters followed by CR LF. Returns false when the write
// failed.
bool WriteTextLine(platform::File* file, std::string_view characters);
// Writes the characters without a line end.
bool WriteText(platform::File* file, std::string_view characters);

}  // namespace text
