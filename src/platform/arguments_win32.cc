#include "platform/arguments.h"

// shellapi.h needs the types of windows.h before it.
#include <windows.h>
//
#include <shellapi.h>

#include "platform/win32_support.h"

namespace platform {

// main's argv is in the ANSI code page, which loses every character it
// lacks: the parameters are read again as the system holds them, UTF-16,
// and split by the system's own rules.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace platform
