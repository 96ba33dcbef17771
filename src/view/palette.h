#pragma once

// The 16 colours of the BBS's terminals by the console's numbers (1 is
// blue, 4 red), as red, green and blue, and how the escape codes of a
// terminal name them (SGR 30-37 count the other way round: 31 red, 34
// blue).

#include <cstdint>
#include <string_view>

namespace view {

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
};

// The CSS form of each colour.
inline constexpr std::string_view kPaletteCss[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
    "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
    "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// The SGR colour number (0-7, to add to 30 or 40) of the low three bits
// of a console colour.
constexpr int SgrColour(int colour) {
  constexpr int kSgr[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSgr[colour & 7];
}

}  // namespace view
