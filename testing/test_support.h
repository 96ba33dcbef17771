#pragma once

// Helpers of the tests: a fresh temporary directory per test, whole-file
// reading and writing, and running the real program.

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fixture {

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

// The names in directory of new bulletins that were never put in place
// (".<name>.ksrk-XXXXXX"), sorted: a run must leave none behind.
std::vector<std::string> NewBulletinFilesIn(const std::string& directory);

struct RunResult {
  int exitCode = -1;   // 128 + signal number when killed by a signal
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs the ksrk binary with args in directory cwd; env entries NAME=VALUE
// are added to (or replace) the environment, and an entry NAME= alone
// removes NAME. Standard output and standard error are pipes of their own,
// so the plain-text screen comes out at the end. A user id of 0 or more
// (root only) runs the program as that user, with the group of the same
// number and no other groups.
RunResult RunKsrk(const std::vector<std::string>& args, const std::string& cwd,
                  const std::vector<std::string>& env = {}, int user = -1);

// The same with standard output, standard input and standard error on a
// pseudo-terminal of columns x rows with TERM=xterm, which becomes the
// program's controlling terminal as a shell's would: output holds every
// byte that reached the terminal (errors stays empty).
RunResult RunKsrkOnTerminal(const std::vector<std::string>& args,
                            const std::string& cwd, int columns, int rows,
                            const std::vector<std::string>& env = {});

// Whether RunKsrkOnTerminal can run the program on a terminal here: there
// is no console of a given size to hand a child on Windows.
bool TerminalsCanBeMade();
// Why a test that needs RunKsrkOnTerminal skips where it cannot.
inline constexpr char kNoTerminalHere[] =
    "no pseudo-terminal of a given size can be handed to a run here";

// The environment entries (for RunKsrk) that freeze the clock of a run at
// local_time ("2026-12-23 12:51:00", in UTC) with libfaketime; empty when
// libfaketime is not installed (a test then skips).
std::vector<std::string> FrozenClockEnvironment(const std::string& local_time);

// Runs the program in cwd, without "KS", with standard output on the file
// at out_path (such as /dev/full); returns the exit code and what it wrote
// to standard error.
int RunWithOutputTo(const std::vector<std::string>& args,
                    const std::string& cwd, const std::string& out_path,
                    std::string* errors);

// Sets the environment variable name of this process to value (nothing:
// unset), as the program reads it.
void SetEnvironment(const std::string& name,
                    const std::optional<std::string>& value);

// The local time of a moment, as the C library gives it.
std::tm LocalTimeOf(std::time_t moment);

// True when the tests run with the rights of the system's administrator,
// whom no file's permissions keep out.
bool RunningAsRoot();

}  // namespace fixture
