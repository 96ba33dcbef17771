/*
 * Words lists for messages: NumberList and LetterList break their input into runs of neighbours,
 * and WordList joins the pieces.
 */
#include "check/word_lists.h"

#include "bulletin/code_table.h"

namespace check {

std::string WordList(const std::vector<std::string>& words) {
  std::string list;
  for (size_t k = 0; k < words.size(); ++k) {
    // Two words get " and " alone; an empty list gives an empty string.
    if (k > 0) list += k + 1 == words.size() ? " and " : ", ";
    list += words[k];
  }
  return list;
}

std::string NumberList(const std::vector<int>& numbers) {
  std::vector<std::string> runs;
  size_t i = 0;
  while (i < numbers.size()) {
    size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
      ++last;
    // Three numbers or more: 1, 2, 3, 7, 8 becomes "1 to 3, 7 and 8".
    if (last >= i + 2) {
      runs.push_back(std::to_string(numbers[i]) + " to " +
                     std::to_string(numbers[last]));
    } else {
      for (size_t k = i; k <= last; ++k) {
        runs.push_back(std::to_string(numbers[k]));
      }
    }
    i = last + 1;
  }
  return WordList(runs);
}

std::string LetterList(uint32_t bits) {
  std::vector<std::string> runs;
  char letter = 'A';
  while (letter <= 'Z') {
    if (!bulletin::HasLetter(bits, letter)) {
      ++letter;
      continue;
    }
    char last = letter;
    while (last < 'Z' && bulletin::HasLetter(bits, static_cast<char>(last + 1)))
      ++last;
    std::string run(1, letter);
    // Of a pair, the first letter is pushed here and the second by the push that all runs share.
    if (last == letter + 1) {
      runs.push_back(run);
      run = std::string(1, last);
    } else if (last > letter) {
      run += " to ";
      run += last;
    }
    runs.push_back(run);
    // After a run ending in Z this passes 'Z', which ends the loop.
    letter = static_cast<char>(last + 1);
  }
  return WordList(runs);
}

}  // namespace check
