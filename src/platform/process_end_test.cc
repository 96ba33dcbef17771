#include "platform/process_end.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/run_end.h"

namespace platform {
namespace {

TEST(ExitCodeForIoFailure, IsTheErrorNumberOr101ForAFullDisk) {
  struct Case {
    int error_number;
    int exit_code;
  };
  const Case kCases[] = {
      {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101}, {EIO, EIO},
      {EACCES, EACCES}, {EPIPE, EPIPE}, {EBADF, EBADF},
      // Never a success, never the interrupt's 255.
      {0, EIO}, {-1, EIO}, {255, EIO}, {1000, EIO},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.exit_code, ExitCodeForIoFailure(c.error_number))
        << c.error_number;
  }
}

TEST(EndWithIoFailure, EndsTheRunWithTheExitCodeAndTheNumberToReport) {
  struct Case {
    int error_number;
    int exit_code;
    int reported;
  };
  const Case kCases[] = {{ENOSPC, 101, ENOSPC}, {EIO, EIO, EIO}, {0, EIO, EIO}};
  for (const Case& c : kCases) {
    try {
      console::EndWithIoFailure(c.error_number);
      ADD_FAILURE() << "returned";
    } catch (const console::RunEnded& end) {
      EXPECT_EQ(c.exit_code, end.exitCode) << c.error_number;
      EXPECT_EQ(c.reported, end.ioErrorNumber) << c.error_number;
    }
  }
}

TEST(IoFailureReport, NamesTheNumberAndItsText) {
  EXPECT_EQ("KSRK: unexpected input/output error 28 (No space left on device)",
            IoFailureReport(ENOSPC));
}

}  // namespace
}  // namespace platform
