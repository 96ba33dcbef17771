#include "platform/arguments.h"

namespace platform {

// The shell hands the words over as they were typed: bytes, which the
// program reads as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace platform
