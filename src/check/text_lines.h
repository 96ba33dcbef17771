#pragma once

// The checks that every text file a run reads shares, templates and list
// files alike: its lines read as the run reads them, a line cut at 255
// characters, and bytes after a Ctrl-Z that ends the text early.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "check/finding.h"
#include "io/opener.h"
#include "io/text_file.h"
#include "text/short_string.h"

namespace check {

// Reads the text file open in file line by line, as a run reads it,
// handing each line and what its reading passed over to line; then checks
// the end of the text (CheckTextEnd), adding to *findings. A failed read
// throws the file's FileError; a failed test for the end of the text an
// io::IoFailure.
void CheckTextLines(
    io::OpenFile* file, const std::string& shown,
    const std::function<void(const text::Text&, const io::LineEnding&)>& line,
    std::vector<Finding>* findings);

// After the last line of a text file: when a Ctrl-Z ended the text and
// bytes follow it, a finding at the Ctrl-Z. last_line is the number of
// lines read, last_length the characters of the last (its lost part
// included), last_at_ctrl_z whether the Ctrl-Z ended that line. Reads the
// file to its end; a failed read throws the file's FileError.
void CheckTextEnd(io::OpenFile* file, const std::string& shown, int last_line,
                  int last_length, bool last_at_ctrl_z,
                  std::vector<Finding>* findings);

// The text of a finding on a line longer than 255 characters, of length
// characters in all: a run reads the first 255 and drops the rest.
std::string LongLineText(size_t length);

}  // namespace check
