#include "platform/environment.h"

#include "platform/win32_support.h"

namespace platform {

// The environment as the system holds it, UTF-16, so that a folder name
// outside the ANSI code page survives.
std::optional<std::string> GetEnvironment(const char* name) {
  const std::wstring wide_name = Widen(name);
  SetLastError(ERROR_SUCCESS);
  DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(size, L'\0');
  DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  value.resize(length < size ? length : 0);
  return Narrow(value);
}

}  // namespace platform
