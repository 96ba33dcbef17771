#pragma once

// Tests only: the whole program run inside the test process on a run state
// that the test made, so that the test can read the screen model, the
// statistics and the open attempts afterwards. Standard output is held in
// memory meanwhile: the program writes its plain-text screen and its
// report there, never into the test's log, and never paints the terminal
// the tests were started from. Environment variables that the run reads
// ("KS", a drive) are set for the test's scope.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "testing/scoped_variable.h"

namespace fixture {

// While it lives, standard output goes to a file of its own
// (captured_output_posix.cc, captured_output_win32.cc).
class CapturedStandardOutput {
 public:
  CapturedStandardOutput();
  ~CapturedStandardOutput();
  CapturedStandardOutput(const CapturedStandardOutput&) = delete;
  CapturedStandardOutput& operator=(const CapturedStandardOutput&) = delete;

  // Everything written to standard output so far.
  std::string Text() const;

 private:
  intptr_t saved_ = -1;
  intptr_t file_ = -1;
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
