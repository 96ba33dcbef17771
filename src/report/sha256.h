#pragma once

// SHA-256, for the hash by which a page's Content-Security-Policy allows
// its one style sheet.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace report {

// The 32 bytes of the SHA-256 digest of bytes.
std::array<uint8_t, 32> Sha256(std::string_view bytes);

// The digest in base64 (with "=" padding), as a "sha256-..." source of a
// Content-Security-Policy writes it.
std::string Sha256Base64(std::string_view bytes);

}  // namespace report
