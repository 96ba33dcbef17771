#include "check/row_pairs.h"

#include "check/finding.h"

namespace check {
namespace {

using bulletin::CodeFamily;

// The ranking whose places the code shows: O ranks as N.
char RankedLetter(char letter) { return letter == 'O' ? 'N' : letter; }

// The counter of a row code that shows what the value code shows of
// another caller: the ages S and T are both the caller's age.
char RowCounter(char letter) { return letter == 'T' ? 'S' : letter; }

}  // namespace

void RowPairs::Take(const bulletin::Code& code, std::string_view written,
                    int column) {
  if (code.family == CodeFamily::kUserPlaceHolder) {
    holders_.push_back(Seen{code, std::string(written), column});
  } else if (code.family == CodeFamily::kUserPlaceValue) {
    values_.push_back(Seen{code, std::string(written), column});
  }
}

std::vector<RowPairs::Note> RowPairs::Notes() const {
  std::vector<Note> notes;
  for (const Seen& value : values_) {
    for (const Seen& holder : holders_) {
      if (holder.code.place != value.code.place ||
          RankedLetter(value.code.letter) == holder.code.letter) {
        continue;
      }
      const std::string place = std::to_string(value.code.place);
      const char counter = RowCounter(value.code.letter);
      const std::string row =
          "!R" + place + holder.code.letter + std::string(1, counter);
      notes.push_back(Note{
          value.column, Quoted(value.written) + " is place " + place + " of " +
                            std::string(1, RankedLetter(value.code.letter)) +
                            ", which may be another caller than " +
                            Quoted(holder.written) + ": for counter " +
                            std::string(1, counter) + " of " +
                            Quoted(holder.written) + " write " + Quoted(row)});
      break;
    }
  }
  return notes;
}

}  // namespace check
