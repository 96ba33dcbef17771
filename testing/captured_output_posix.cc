/*
 * Points descriptor 1 at an in-memory file for the object's lifetime and gives back everything
 * written so far, as often as asked.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "testing/program_run.h"

namespace fixture {

// A file in memory, put in the place of standard output's descriptor.
CapturedStandardOutput::CapturedStandardOutput() {
  // Text buffered earlier must reach the old output first, or it would turn up in the capture.
  std::fflush(stdout);
  saved_ = dup(STDOUT_FILENO);
  file_ = memfd_create("ksrk-standard-output", MFD_CLOEXEC);
  if (saved_ < 0 || file_ < 0 ||
      dup2(static_cast<int>(file_), STDOUT_FILENO) < 0) {
    std::abort();
  }
}

CapturedStandardOutput::~CapturedStandardOutput() {
  std::fflush(stdout);
  dup2(static_cast<int>(saved_), STDOUT_FILENO);
  close(static_cast<int>(saved_));
  close(static_cast<int>(file_));
}

std::string CapturedStandardOutput::Text() const {
  std::fflush(stdout);
  std::string text;
  char chunk[4096];
  for (;;) {
    // After dup2, standard output shares this file's offset; pread leaves it alone, so later
    // writes still append.
    ssize_t got = pread(static_cast<int>(file_), chunk, sizeof chunk,
                        static_cast<off_t>(text.size()));
    if (got <= 0) return text;
    text.append(chunk, static_cast<size_t>(got));
  }
}

}  // namespace fixture
