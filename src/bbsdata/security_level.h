#pragma once

// A security level as the options L and H write it, on the command line
// and in a list file: a number whose low 8 bits are the level.

#include <cstdint>
#include <string_view>

namespace bbsdata {

struct SecurityLevel {
  bool isNumber = false;  // the text converts (text::ParseInteger)
  int32_t written = 0;    // the number the text gives, when it converts
  uint8_t level = 0;      // the low 8 bits of it; 0 when it does not convert
};

// The level that text sets. The number is read as text::ParseInteger
// reads it: an empty text, or 2^31 and more, do not convert.
SecurityLevel ParseSecurityLevel(std::string_view text);

}  // namespace bbsdata
