#pragma once

// Tests only: setting an environment variable that the program reads ("KS",
// a drive's KSRK_DRIVE_ variable) for a test's scope.

#include <cstdlib>
#include <optional>
#include <string>

#include "testing/test_support.h"

namespace fixture {

// While it lives, the environment variable name has value (nothing: it is
// unset); what it was comes back at the end.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value)
      : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    Set(value);
  }
  ~ScopedVariable() { Set(before_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const std::optional<std::string>& value) const {
    SetEnvironment(name_, value);
  }

  std::string name_;
  std::optional<std::string> before_;
};

}  // namespace fixture
