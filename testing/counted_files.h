#pragma once

// Tests only: the files of the platform, with a step of the test's own run
// before every open attempt, so that a test can count the attempts or
// change the situation between two of them (as leveldb's fault tests wrap
// their Env).

#include <functional>
#include <string_view>

#include "io/opener.h"

namespace fixture {

class CountedFiles : public io::Files {
 public:
  bool TryOpen(std::string_view dos_path, platform::OpenMode mode,
               platform::File* file, int* error_number) override {
    ++attempts;
    if (before) before();
    return io::RealFiles().TryOpen(dos_path, mode, file, error_number);
  }

  int attempts = 0;
  // Called before every attempt; nothing when empty.
  std::function<void()> before;
};

}  // namespace fixture
