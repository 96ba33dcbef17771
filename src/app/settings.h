#pragma once

// The run-wide settings. The run owns one instance; the command line fills
// it and a list file line's option M changes the main directory.

#include <cstdint>
#include <string_view>

#include "text/short_string.h"

namespace app {

struct RunSettings {
  // Empty (the current directory) or ending with "\" except when a
  // 79-character value had no room for it. From "KS", -M or a list option M.
  text::PathText mainDirectory;
  // Attempts per open, at least 1: 1000 with file sharing, else 1.
  int16_t retryCount = 0;
  text::PathText listFileName;
  // Whether file sharing is installed, as the platform answered at start.
  bool sharing = true;
};

// The one-character text of code 0 that -@ stores in both paths, so that
// they count as set.
inline constexpr char kPlaceholder[] = {'\0'};
inline constexpr std::string_view kPlaceholderText{kPlaceholder, 1};

}  // namespace app
