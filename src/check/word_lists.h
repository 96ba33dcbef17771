#pragma once

// The lists that findings write out in words: "A, B and C".

#include <cstdint>
#include <string>
#include <vector>

namespace check {

// The words joined by ", " and, before the last, " and ".
std::string WordList(const std::vector<std::string>& words);

// The numbers, in ascending order, with runs of three or more as their
// ends: "1 to 12", "2 and 5", "1, 3 and 7 to 12".
std::string NumberList(const std::vector<int>& numbers);

// The letters of bits (code_table.h) with runs of three or more as their
// ends: "A to N and P to T".
std::string LetterList(uint32_t bits);

}  // namespace check
