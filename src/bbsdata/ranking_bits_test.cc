// The form of LaneBits that the build chose (SSE2's byte mask where the
// machine has it) against the plain form, on the same comparison results.

#include "bbsdata/ranking_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace bbsdata {
namespace {

struct Lanes {
  Lanes16 words;
  Lanes32 longs0, longs1;
};

// The comparison results that give these bits.
Lanes FromBits(uint32_t bits) {
  Lanes lanes{};
  for (int i = 0; i < 8; ++i) lanes.words[i] = (bits >> i & 1) != 0 ? -1 : 0;
  for (int i = 0; i < 4; ++i) {
    lanes.longs0[i] = (bits >> (8 + i) & 1) != 0 ? -1 : 0;
    lanes.longs1[i] = (bits >> (12 + i) & 1) != 0 ? -1 : 0;
  }
  return lanes;
}

TEST(LaneBits, BothFormsGiveEachLaneItsBit) {
  const uint32_t kCases[] = {0x0000, 0xFFFF, 0x0001, 0x0080, 0x0100,
                             0x0800, 0x1000, 0x8000, 0x5555, 0xAAAA,
                             0x00FF, 0xFF00, 0x0F0F, 0xF0F0, 0x8001};
  for (uint32_t bits : kCases) {
    const Lanes l = FromBits(bits);
    EXPECT_EQ(bits, LaneBitsPlainly(l.words, l.longs0, l.longs1)) << bits;
    EXPECT_EQ(bits, LaneBits(l.words, l.longs0, l.longs1)) << bits;
  }
}

// Results of real comparisons, as the rankings make them: unsigned words
// against their bars, signed longs against theirs, values near the edges
// of their types most of all.
TEST(LaneBits, TheChosenFormAgreesWithThePlainOneOnComparisons) {
  std::mt19937 random(23);
  const int32_t kEdges[] = {0,         1,         -1,       INT16_MAX,
                            INT16_MIN, INT32_MAX, INT32_MIN};
  auto value = [&] {
    return random() % 2 == 0 ? kEdges[random() % 7]
                             : static_cast<int32_t>(random());
  };
  for (int round = 0; round < 20000; ++round) {
    Lanes16 words{}, word_bars{};
    Lanes32 longs[2]{}, long_bars[2]{};
    for (int i = 0; i < 8; ++i) {
      words[i] = static_cast<int16_t>(value());
      word_bars[i] = static_cast<int16_t>(value());
    }
    for (int k = 0; k < 2; ++k) {
      for (int i = 0; i < 4; ++i) {
        longs[k][i] = value();
        long_bars[k][i] = value();
      }
    }
    const Lanes16 beaten_words = words > word_bars;
    const Lanes32 beaten0 = longs[0] > long_bars[0];
    const Lanes32 beaten1 = longs[1] > long_bars[1];
    ASSERT_EQ(LaneBitsPlainly(beaten_words, beaten0, beaten1),
              LaneBits(beaten_words, beaten0, beaten1))
        << "round " << round;
  }
}

}  // namespace
}  // namespace bbsdata
