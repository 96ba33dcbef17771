#pragma once

// A line that shows the caller at a place of one counter ("!N1A") beside
// the value at the same place of another ("!V1Q") most likely means the
// other counter of the same caller; the value is the best of its own
// counter's caller, who may be someone else. The row code ("!R1AQ") shows
// it.

#include <string>
#include <string_view>
#include <vector>

#include "bulletin/code_table.h"

namespace check {

class RowPairs {
 public:
  struct Note {
    int column = 0;
    std::string text;
  };

  // A code of the line, as written, at its template column.
  void Take(const bulletin::Code& code, std::string_view written, int column);

  // A note at each value code of a place that a holder code of the same
  // place and another counter stands beside.
  std::vector<Note> Notes() const;

 private:
  struct Seen {
    bulletin::Code code;
    std::string written;
    int column = 0;
  };
  std::vector<Seen> holders_;
  std::vector<Seen> values_;
};

}  // namespace check
