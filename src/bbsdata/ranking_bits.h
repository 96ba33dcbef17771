#pragma once

// The lanes of a record's comparisons with the bars of LaneRankings, as
// bits. The plain form builds on every machine; where the machine has a
// faster one, the build compiles it in a file of its own
// (ranking_sse2.cc) and says so with KSRK_LANE_BITS_SSE2, and LaneBits is
// that one. The tests and the passes fuzzer compare the two on the same
// lanes.

#include <cstdint>

#include "bbsdata/ranking.h"

namespace bbsdata {

// The lanes of comparison results, each 0 or all ones, as bits: the 8 of
// words as bits 0 to 7, then the 4 of longs0 and the 4 of longs1.
uint32_t LaneBitsPlainly(Lanes16 words, Lanes32 longs0, Lanes32 longs1);

#if defined(KSRK_LANE_BITS_SSE2)
// The same by SSE2's byte mask instruction.
uint32_t LaneBitsSse2(Lanes16 words, Lanes32 longs0, Lanes32 longs1);

inline uint32_t LaneBits(Lanes16 words, Lanes32 longs0, Lanes32 longs1) {
  return LaneBitsSse2(words, longs0, longs1);
}
#else
inline uint32_t LaneBits(Lanes16 words, Lanes32 longs0, Lanes32 longs1) {
  return LaneBitsPlainly(words, longs0, longs1);
}
#endif

}  // namespace bbsdata
