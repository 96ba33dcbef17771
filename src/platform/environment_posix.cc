/*
 * Copies what getenv finds, so a variable set but empty differs from an unset one.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace platform
