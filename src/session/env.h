#pragma once

// The session layer: what every mode needs of a run, below the modes and
// the command line: the seam to the world (here), the settings' start-up
// from the command and the environment (settings.h), the list file's
// grammar (list_file.h), reading the board with one set of messages
// (board.h) and the failures that end a run (failure.h).
//
// The world comes in through one Env, handed down from the top: the clock,
// the environment variables, whether file sharing is installed, and the
// open attempts of every file. The real one calls platform/; a test passes
// its own, or wraps the real one and overrides one call (EnvWrapper).

#include <optional>
#include <string>
#include <string_view>

#include "io/opener.h"
#include "platform/clock.h"
#include "platform/file.h"

namespace session {

class Env : public io::Files {
 public:
  // Local time, honouring TZ.
  virtual platform::LocalTime Now() = 0;
  // The value of an environment variable; nothing when it is not set.
  virtual std::optional<std::string> Variable(std::string_view name) = 0;
  // Whether file sharing is installed; asked afresh at every use.
  virtual bool SharingInstalled() = 0;
  // (TryOpen, one attempt to open a DOS path, comes from io::Files.)
};

// The one Env that calls platform/.
Env& RealEnv();

// Forwards every call to target; a test derives from it and overrides the
// calls it fakes.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env& target) : target_(target) {}
  platform::LocalTime Now() override { return target_.Now(); }
  std::optional<std::string> Variable(std::string_view name) override {
    return target_.Variable(name);
  }
  bool SharingInstalled() override { return target_.SharingInstalled(); }
  bool TryOpen(std::string_view dos_path, platform::OpenMode mode,
               platform::File* file, int* error_number) override {
    return target_.TryOpen(dos_path, mode, file, error_number);
  }

 private:
  Env& target_;
};

}  // namespace session
