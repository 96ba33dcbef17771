#pragma once

// Tests only: a bulletin that uses every colour and background code, laid
// out so that a picture of it can be checked at known cells:
//   row 1  80 cells of bright white background ("|31")
//   row 2  empty
//   row 3  as row 1 (rows 1 and 3 give the picture's grid)
//   row 4  the 16 backgrounds, 5 cells each ("|16" to "|31")
//   row 5  the 16 foregrounds, 5 full blocks each ("|00" to "|15")
//   row 6  a frame line as bulletins have it: 30 rules in "`08", the title
//          in "`0C", 30 rules
//   rows 7-10  every attribute byte "`00" to "`FF" (either case), one "■"
//          each
//   row 11 text that HTML would take for markup
//   then a pause, a line with the lead-in codes, and the lines of two
//   digits after "|" that show nothing.

#include <cstdio>
#include <string>

namespace fixture {

inline constexpr int kBackgroundRow = 4;
inline constexpr int kForegroundRow = 5;
inline constexpr int kFrameRow = 6;
inline constexpr int kFrameRules = 30;

inline std::string EveryColourBulletin() {
  std::string b = "~SC";
  const std::string full_row(80, ' ');
  b += "|31" + full_row + "|16\r\n\r\n|31" + full_row + "\r\n";
  char code[8];
  for (int background = 0; background < 16; ++background) {
    std::snprintf(code, sizeof code, "|%02d", 16 + background);
    b += std::string(code) + "     ";
  }
  b += "|16\r\n";
  for (int foreground = 0; foreground < 16; ++foreground) {
    std::snprintf(code, sizeof code, "|%02d", foreground);
    b += std::string(code) + "\xdb\xdb\xdb\xdb\xdb";
  }
  b += "\r\n`08" + std::string(kFrameRules, '\xc4') +
       "`0CKestrane Ranks v3.00`08" + std::string(kFrameRules, '\xc4') + "\r\n";
  for (int attribute = 0; attribute < 256; ++attribute) {
    std::snprintf(code, sizeof code, attribute % 2 ? "`%02X" : "`%02x",
                  attribute);
    b += std::string(code) + "\xfe";
  }
  b += "\r\n`07<Sysop> & Co \"quoted\" 'single' </pre><script>x</script>\r\n";
  b += "~SP~DA|32|99|45 shows nothing\r\n";
  b += "|1 |a9 |1";  // not codes: they show
  b += "\r\n";
  return b;
}

}  // namespace fixture
