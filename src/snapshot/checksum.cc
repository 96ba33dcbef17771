#include "snapshot/checksum.h"

#include <bit>
#include <cstring>

namespace snapshot {
namespace {

uint32_t WordAt(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

Checksum ChecksumOf(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  uint32_t a = 0, b = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Four words a step, each in a lane of its own: S sums each lane's
    // words and V the S before each step, so that at the end B has gained
    // A before each step four times and each word by its place in its
    // step.
    typedef uint32_t Lanes __attribute__((vector_size(16)));
    Lanes s = {}, v = {};
    for (; n >= 16; p += 16, n -= 16) {
      Lanes words;
      std::memcpy(&words, p, sizeof words);
      v += s;
      s += words;
    }
    a = s[0] + s[1] + s[2] + s[3];
    b = 4 * (v[0] + v[1] + v[2] + v[3]) + 4 * s[0] + 3 * s[1] + 2 * s[2] + s[3];
  }
  // The words left, one at a time (all of them where words are not
  // little-endian in memory).
  while (n > 0) {
    unsigned char word[4] = {};
    const size_t take = n < 4 ? n : 4;
    std::memcpy(word, p, take);
    a += WordAt(word);
    b += a;
    p += take;
    n -= take;
  }
  return Checksum{a, b};
}

}  // namespace snapshot
