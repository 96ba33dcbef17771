#pragma once

// Tests only, Windows: another BBS node holding a file, the helper program
// ksrk_hold_file (testing/helpers/hold_file_win32.cc) run as a process of
// its own.

#include <windows.h>

#include <string>
#include <vector>

namespace fixture {

struct HoldingProcess {
  HANDLE process = nullptr;  // null when the helper could not be started
  HANDLE release = nullptr;  // closing it tells the helper to let go
  bool holding = false;      // the helper said it holds the file
};

// Starts ksrk_hold_file with words as its parameters (PATH SHARE [START
// LENGTH shared|exclusive]) and returns once it holds the file or failed.
HoldingProcess StartHolder(const std::vector<std::string>& words);

// Tells the helper to let go and returns once it has ended.
void StopHolder(const HoldingProcess& holder);

}  // namespace fixture
