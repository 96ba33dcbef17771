#pragma once

// Tests only: an Env over the real one with the calls a test fakes: a clock
// that stands still, variables of its own, no file sharing, and a step of the
// test's own before every open attempt (to count them, or to change the
// situation between two of them). What it does not fake goes to the real Env.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/env.h"

namespace fixture {

class FakeEnv : public session::EnvWrapper {
 public:
  FakeEnv() : session::EnvWrapper(session::RealEnv()) {}

  platform::LocalTime Now() override {
    return now.has_value() ? *now : EnvWrapper::Now();
  }
  std::optional<std::string> Variable(std::string_view name) override {
    auto set = variables.find(std::string(name));
    return set != variables.end() ? set->second : EnvWrapper::Variable(name);
  }
  bool SharingInstalled() override { return sharing; }
  bool TryOpen(std::string_view dos_path, platform::OpenMode mode,
               platform::File* file, int* error_number) override {
    ++attempts;
    opened.emplace_back(dos_path);
    if (beforeAttempt) beforeAttempt();
    return EnvWrapper::TryOpen(dos_path, mode, file, error_number);
  }

  // The time Now() gives; the real clock's when empty.
  std::optional<platform::LocalTime> now;
  // Variables that stand in for the process's; an empty optional unsets one.
  std::map<std::string, std::optional<std::string>> variables;
  bool sharing = true;
  int attempts = 0;
  std::vector<std::string> opened;  // the DOS path of every attempt
  std::function<void()> beforeAttempt;
};

}  // namespace fixture
