#pragma once

// The snapshot layer: the program's own record of a board's users, one
// file a day, from which a job counts its callers' gains over a period.
// The checksum (here), the file format (snapshot_file.h) and the store's
// folder (store.h). It uses the bbsdata, io, platform and text layers.

#include <cstdint>
#include <string_view>

namespace snapshot {

// Two sums of the little-endian 32-bit words of bytes (the last one
// padded with zero bytes), both modulo 2^32: A, the sum of the words, and
// B, the sum of A after each word, which tells words apart by their
// places. A word changed, a bit flipped, words swapped or a run of them
// moved changes one or both. It takes a word a step, several times as fast
// as a CRC, so that checking a large board's snapshot costs its job little.
struct Checksum {
  uint32_t a = 0;
  uint32_t b = 0;
  friend bool operator==(const Checksum&, const Checksum&) = default;
};

Checksum ChecksumOf(std::string_view bytes);

}  // namespace snapshot
