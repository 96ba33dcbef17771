/*
 * Turns text into a level, or into the default result when conversion fails.
 */
#include "bbsdata/security_level.h"

#include "text/number.h"

namespace bbsdata {

SecurityLevel ParseSecurityLevel(std::string_view text) {
  const text::ParsedInteger parsed = text::ParseInteger(text);
  if (parsed.errorPosition != 0) return SecurityLevel{};
  // -1 becomes 0xFFFFFFFF as unsigned, whose low byte is 255.
  return SecurityLevel{
      true, parsed.value,
      static_cast<uint8_t>(static_cast<uint32_t>(parsed.value))};
}

}  // namespace bbsdata
