#include "bbsdata/ranking_bits.h"

#include <cstring>

namespace bbsdata {
namespace {

typedef int8_t Bytes8 __attribute__((vector_size(8)));

}  // namespace

// Each lane narrowed to one byte, and the bytes' top bits gathered into
// the top byte of a product.
uint32_t LaneBitsPlainly(Lanes16 words, Lanes32 longs0, Lanes32 longs1) {
  const Lanes16 longs = __builtin_convertvector(
      __builtin_shufflevector(longs0, longs1, 0, 1, 2, 3, 4, 5, 6, 7), Lanes16);
  uint32_t bits = 0;
  for (const Lanes16& lanes : {words, longs}) {
    const Bytes8 narrow = __builtin_convertvector(lanes, Bytes8);
    uint64_t word;
    std::memcpy(&word, &narrow, sizeof word);
    bits = bits >> 8 |
           static_cast<uint32_t>(
               ((word & 0x8040201008040201ull) * 0x0101010101010101ull) >> 56)
               << 8;
  }
  return bits;
}

}  // namespace bbsdata
