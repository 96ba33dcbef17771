#include "report/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace report {
namespace {

// The digests of the standard's examples and of the lengths around the
// padding's block edge (55, 56 and 64 bytes), from a reference tool.
TEST(Sha256, KnownDigests) {
  struct Case {
    std::string bytes;
    const char* base64;
  };
  const Case kCases[] = {
      {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
      {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
      {std::string(55, 'a'), "n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg="},
      {std::string(56, 'a'), "s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o="},
      {std::string(64, 'a'), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs="},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.base64, Sha256Base64(c.bytes)) << c.bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace report
