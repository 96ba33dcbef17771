/*
 * Hashes a byte string with SHA-256 and writes the digest as base64 text. Sha256 feeds the whole
 * 64-byte blocks through Compress, then a padded tail, and both update the same eight-word state,
 * so blocks must go in message order. Sha256Base64 calls Sha256 and encodes its 32 bytes. No state
 * outlives a call.
 */
#include "report/sha256.h"

#include <cstddef>

namespace report {
namespace {

constexpr uint32_t kRounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
    0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
    0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31: with 0, the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr uint32_t Rotate(uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// One 64-byte block into the state.
void Compress(const uint8_t* block, uint32_t state[8]) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // Words are read high byte first whatever the machine's byte order. Widening before the shift
    // keeps a byte of 0x80 or more out of a signed int's sign bit.
    w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
           uint32_t{block[4 * i + 2]} << 8 | uint32_t{block[4 * i + 3]};
  }
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 =
        Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 =
        Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t v[8];
  for (int i = 0; i < 8; ++i) v[i] = state[i];
  for (int i = 0; i < 64; ++i) {
    const uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
    const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const uint32_t t1 = v[7] + s1 + choice + kRounds[i] + w[i];
    const uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
    const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // The sums above need the old v, so the shift comes after them. v[4] then holds the old v[3],
    // to which t1 is added.
    for (int k = 7; k > 0; --k) v[k] = v[k - 1];
    v[4] += t1;
    v[0] = t1 + s0 + majority;
  }
  for (int i = 0; i < 8; ++i) state[i] += v[i];
}

}  // namespace

std::array<uint8_t, 32> Sha256(std::string_view bytes) {
  uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  // Stops with 0 to 63 bytes left; empty input goes straight to the tail.
  for (; at + 64 <= bytes.size(); at += 64) Compress(data + at, state);
  // The rest, a one bit, zeros and the length in bits: one or two blocks.
  uint8_t tail[128] = {};
  const size_t rest = bytes.size() - at;
  for (size_t i = 0; i < rest; ++i) tail[i] = data[at + i];
  tail[rest] = 0x80;
  // The 0x80 byte and the 8-byte length must fit after the rest: 55 + 1 + 8 = 64 fills one block,
  // while a rest of 56 needs a second.
  const size_t tail_size = rest < 56 ? 64 : 128;
  const uint64_t bits = uint64_t{bytes.size()} * 8;
  for (int i = 0; i < 8; ++i) {
    tail[tail_size - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  for (size_t block = 0; block < tail_size; block += 64) {
    Compress(tail + block, state);
  }
  std::array<uint8_t, 32> digest;
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 4; ++k) {
      digest[4 * i + k] = static_cast<uint8_t>(state[i] >> (24 - 8 * k));
    }
  }
  return digest;
}

std::string Sha256Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::array<uint8_t, 32> digest = Sha256(bytes);
  std::string out;
  // The 32 bytes make ten full groups and a last one of two bytes (i = 30), so the text is 44
  // characters and ends in one "=".
  for (size_t i = 0; i < digest.size(); i += 3) {
    const bool second = i + 1 < digest.size(), third = i + 2 < digest.size();
    const uint32_t group = uint32_t{digest[i]} << 16 |
                           (second ? uint32_t{digest[i + 1]} << 8 : 0) |
                           (third ? uint32_t{digest[i + 2]} : 0);
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63];
    out += second ? kDigits[(group >> 6) & 63] : '=';
    out += third ? kDigits[group & 63] : '=';
  }
  return out;
}

}  // namespace report
