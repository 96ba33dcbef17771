#pragma once

// The 16 console colours by their numbers (blue is 1, red 4), and the
// colours the program's texts are shown in.

#include <cstdint>

namespace console {

enum Colour : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// What the run is doing ("Reading ...", "Done").
constexpr Colour kProgressColour = kLightCyan;
// File errors, bad options, the multinode message, the title lines.
constexpr Colour kErrorColour = kLightRed;

}  // namespace console
