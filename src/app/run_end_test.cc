/*
 * Checks how IoFailureOutcome turns an error number into an exit code and a number to report:
 * ENOSPC exits with 101 but is reported as itself, while 0 becomes EIO in both.
 */
#include "app/run_end.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace app {
namespace {

TEST(IoFailureOutcome, EndsTheRunWithTheExitCodeAndTheNumberToReport) {
  struct Case {
    int error_number;
    int exit_code;
    int reported;
  };
  // A failure without a number still reports one.
  const Case kCases[] = {{ENOSPC, 101, ENOSPC}, {EIO, EIO, EIO}, {0, EIO, EIO}};
  for (const Case& c : kCases) {
    RunOutcome outcome = IoFailureOutcome(c.error_number);
    EXPECT_EQ(c.exit_code, outcome.exitCode) << c.error_number;
    EXPECT_EQ(c.reported, outcome.ioErrorNumber) << c.error_number;
  }
}

}  // namespace
}  // namespace app
