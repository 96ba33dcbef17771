#pragma once

// Helpers of the tests: a fresh temporary directory per test, whole-file
// reading and writing, and running the real program.

#include <string>
#include <utility>
#include <vector>

namespace fixture {

// The platform's test hooks (clock, sharing) off. The program keeps no
// other state between tests: each test makes the state it passes in.
void ResetTestHooks();

// A directory under $TMPDIR made afresh, removed with its contents at the
// end unless KSRK_KEEP_TEST_DIRS is set.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

struct RunResult {
  int exitCode = -1;        // 128 + signal number when killed by a signal
  std::string output;       // standard output
  std::string errorOutput;  // standard error
};

// Runs the ksrk binary with args in directory cwd; env entries NAME=VALUE
// are added to (or replace) the environment, and an entry NAME= alone
// removes NAME. Standard output is a pipe, so the plain-text screen comes
// out at the end; standard error is kept apart (and copied to the test's
// own).
RunResult RunKsrk(const std::vector<std::string>& args, const std::string& cwd,
                  const std::vector<std::string>& env = {});

}  // namespace fixture
