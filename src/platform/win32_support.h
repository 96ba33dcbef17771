#pragma once

// What the Windows twins of platform/ share, and nothing outside
// platform/ includes: the program's UTF-8 turned into the UTF-16 of the
// system's calls and back, and the system's error codes as the errno
// values that the program reports and tells apart.

#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring Widen(std::string_view text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view text);

// The errno value for a Windows error code: a missing file ENOENT, a
// sharing or lock violation kLockConflict, a full disk ENOSPC, and so on;
// EIO for a code with no counterpart.
int ErrnoFor(DWORD error);
// ErrnoFor(GetLastError()).
int LastErrno();

// Gives the console of standard output back the output mode and code page
// that the run found (terminal_win32.cc): at the run's end, and when an
// interrupt ends it at once. Nothing when neither was changed.
void RestoreConsoleOutput();

// While it lives, an interrupt that ends the process at once waits: a new
// file and its registration for removal on an interrupt come about
// together (process_end_win32.cc).
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

}  // namespace platform
