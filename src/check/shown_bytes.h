#pragma once

// The bytes that the BBS shows otherwise than the editor did: a tab, which
// callers' terminals show in different widths, and the characters of a
// template saved as UTF-8, which callers see as code page 437. A template
// is taken for UTF-8 when it has bytes above 127 and all of them form
// UTF-8 characters (text::NextUtf8Character); the first such character of
// each shown line is then named.

#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"

namespace check {

class ShownBytes {
 public:
  explicit ShownBytes(const std::string& shown) : shown_(shown) {}

  // Every byte of a line as read, its lost part included (a character of
  // several bytes may straddle the cut at 255).
  void Track(std::string_view bytes);
  // A line that callers see, at line: a tab is added to *findings, the
  // first character above 127 kept for the end.
  void Shown(int line, std::string_view bytes, std::vector<Finding>* findings);
  // After the last line: the characters kept, when the file is UTF-8.
  void Report(std::vector<Finding>* findings) const;

 private:
  const std::string& shown_;
  bool nonAscii_ = false;
  bool allUtf8_ = true;
  std::vector<Finding> utf8_;
};

}  // namespace check
