#include "snapshot/checksum.h"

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
  // Four words a step: B gains A four times and the words by their places.
  uint32_t a = 0, b = 0;
  while (n >= 16) {
    const uint32_t w0 = WordAt(p), w1 = WordAt(p + 4);
    const uint32_t w2 = WordAt(p + 8), w3 = WordAt(p + 12);
    b += 4 * a + 4 * w0 + 3 * w1 + 2 * w2 + w3;
    a += w0 + w1 + w2 + w3;
    p += 16;
    n -= 16;
  }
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
