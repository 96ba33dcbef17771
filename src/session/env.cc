/*
 * Connects the session's Env to the platform layer through one object without state that passes
 * each call on.
 */
#include "session/env.h"

#include "platform/environment.h"
#include "platform/sharing.h"

namespace session {
namespace {

class PlatformEnv : public Env {
 public:
  platform::LocalTime Now() override { return platform::Now(); }
  std::optional<std::string> Variable(std::string_view name) override {
    // A string_view need not end in a null character, so the name is copied to get one.
    return platform::GetEnvironment(std::string(name).c_str());
  }
  bool SharingInstalled() override { return platform::SharingInstalled(); }
  bool TryOpen(std::string_view dos_path, platform::OpenMode mode,
               platform::File* file, int* error_number) override {
    return io::RealFiles().TryOpen(dos_path, mode, file, error_number);
  }
};

}  // namespace

Env& RealEnv() {
  // Built at the first call, then shared by all callers.
  static PlatformEnv env;
  return env;
}

}  // namespace session
