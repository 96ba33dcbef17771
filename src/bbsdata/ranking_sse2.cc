#include <emmintrin.h>

#include "bbsdata/ranking_bits.h"

namespace bbsdata {

// The long lanes narrowed to 16 bits, both vectors packed to bytes with
// saturation (0 stays 0, all ones stays all ones), and the bytes' top bits
// gathered by one instruction.
uint32_t LaneBitsSse2(Lanes16 words, Lanes32 longs0, Lanes32 longs1) {
  const Lanes16 longs = __builtin_convertvector(
      __builtin_shufflevector(longs0, longs1, 0, 1, 2, 3, 4, 5, 6, 7), Lanes16);
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(
      reinterpret_cast<__m128i>(words), reinterpret_cast<__m128i>(longs))));
}

}  // namespace bbsdata
