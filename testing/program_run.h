#pragma once

// Tests only: the whole program run inside the test process on a run state
// that the test made, so that the test can read the screen model, the
// statistics and the open attempts afterwards. Standard output is held in
// memory meanwhile: the program writes its plain-text screen and its
// report there, never into the test's log, and never paints the terminal
// the tests were started from. Environment variables that the run reads
// ("KS", a drive) are set for the test's scope.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "testing/scoped_variable.h"

namespace fixture {

// While it lives, standard output goes to a file in memory.
class CapturedStandardOutput {
 public:
  CapturedStandardOutput() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    file_ = memfd_create("ksrk-standard-output", MFD_CLOEXEC);
    if (saved_ < 0 || file_ < 0 || dup2(file_, STDOUT_FILENO) < 0) {
      std::abort();
    }
  }
  ~CapturedStandardOutput() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    close(file_);
  }
  CapturedStandardOutput(const CapturedStandardOutput&) = delete;
  CapturedStandardOutput& operator=(const CapturedStandardOutput&) = delete;

  // Everything written to standard output so far.
  std::string Text() const {
    std::fflush(stdout);
    std::string text;
    char chunk[4096];
    for (;;) {
      ssize_t got =
          pread(file_, chunk, sizeof chunk, static_cast<off_t>(text.size()));
      if (got <= 0) return text;
      text.append(chunk, static_cast<size_t>(got));
    }
  }

 private:
  int saved_ = -1;
  int file_ = -1;
};

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output: the plain-text screen and a report
};

// Runs the program (app::RunProgram) on run with args as the words of its
// command line.
inline ProgramResult RunProgramOn(session::RunState& run,
                                  const std::vector<std::string>& args) {
  CapturedStandardOutput output;
  ProgramResult result;
  result.exitCode = app::RunProgram(run, app::ParametersFrom(args));
  result.output = output.Text();
  return result;
}

}  // namespace fixture
