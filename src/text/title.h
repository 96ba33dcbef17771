#pragma once

// The program's name line and credit line: shown at the top of the console
// and framed at the head and foot of every bulletin.

#include <string_view>

namespace text {

inline constexpr std::string_view kTitleLine = "Kestrane Ranks v3.00";
// What --version shows first: the program's name and its version, as the
// title line gives it.
inline constexpr std::string_view kVersionLine = "ksrk 3.00";
inline constexpr std::string_view kCreditLine =
    "Copyright (c) 2026 the KSRK developers. Free for all Kestrane sysops";

}  // namespace text
