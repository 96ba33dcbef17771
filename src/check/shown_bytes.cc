/*
 * Reports tabs at once but holds back the UTF-8 findings, because a single malformed sequence on a
 * later line shows that the file is not UTF-8. Report can therefore judge them only once Track has
 * had every line.
 */
#include "check/shown_bytes.h"

#include <cstdint>

#include "text/glyphs.h"

namespace check {
namespace {

constexpr char kTab = 9;

// Where char is signed, bytes above 127 are negative and would pass as ASCII without the cast.
bool IsAscii(char c) { return static_cast<uint8_t>(c) < 128; }

std::string HexBytes(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (!hex.empty()) hex += ' ';
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

}  // namespace

void ShownBytes::Track(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (IsAscii(bytes[i])) {
      ++i;
      continue;
    }
    nonAscii_ = true;
    // Success moves i past the whole character; a failure settles the answer for the file, as
    // allUtf8_ is never set back.
    if (text::NextUtf8Character(bytes, &i) < 0) {
      allUtf8_ = false;
      return;
    }
  }
}

void ShownBytes::Shown(int line, std::string_view bytes,
                       std::vector<Finding>* findings) {
  const size_t tab = bytes.find(kTab);
  if (tab != std::string_view::npos) {
    findings->push_back(Finding{
        shown_, line, static_cast<int>(tab) + 1,
        "a tab: callers' terminals show it in different widths; use spaces"});
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (IsAscii(bytes[i])) continue;
    size_t end = i;
    if (text::NextUtf8Character(bytes, &end) >= 0) {
      const std::string_view character = bytes.substr(i, end - i);
      utf8_.push_back(Finding{
          shown_, line, static_cast<int>(i) + 1,
          "\"" + std::string(character) + "\" is UTF-8 (bytes " +
              HexBytes(character) + "), which callers see as " +
              Quoted(character) + ": save the template in code page 437"});
    }
    // Stops at the first byte above 127 even when it forms no character, as when the cut at 255
    // splits one that Track saw whole.
    return;
  }
}

void ShownBytes::Report(std::vector<Finding>* findings) const {
  if (nonAscii_ && allUtf8_) {
    findings->insert(findings->end(), utf8_.begin(), utf8_.end());
  }
}

}  // namespace check
