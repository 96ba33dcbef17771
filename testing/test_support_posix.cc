/*
 * Runs the program in forked children and collects what it wrote, using POSIX calls. Each runner
 * sets up descriptors before the fork, redirects them in the child and starts the program through
 * ExecProgram, while the parent closes its copies of the child's ends, reads to the end and only
 * then reaps the child. Environment changes for a run are made in the child, so the test process
 * keeps its own. The clock entries built here are meant to pass through ExecKsrk, which sorts
 * them.
 */
#include "testing/test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "testing/child_process.h"
#include "testing/program_start.h"

namespace fixture {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base ? base : "/tmp") + "/ksrk-test-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
  // terminating null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) std::abort();
  path_ = buffer.data();
}

namespace {

// In the child: the working directory and the environment of the run, then
// the program itself. LD_PRELOAD is meant for the program alone.
[[noreturn]] void ExecKsrk(const std::vector<std::string>& args,
                           const std::string& cwd,
                           const std::vector<std::string>& env) {
  // _exit leaves without running the exit handlers or flushing the stdio buffers that the child
  // copied from the test process.
  if (chdir(cwd.c_str()) != 0) _exit(126);
  std::vector<std::string> guest_only;
  for (const std::string& entry : env) {
    size_t eq = entry.find('=');
    std::string name = entry.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : entry.substr(eq + 1);
    // "TZ=UTC" sets TZ, while "KS=" and a bare "KS" both unset KS; a run therefore cannot be given
    // an empty variable this way.
    if (eq == std::string::npos || value.empty()) {
      unsetenv(name.c_str());
    } else if (name == "LD_PRELOAD") {
      guest_only.push_back(entry);
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ExecProgram(args, guest_only);
}

// Waits for the child and folds both ways of ending into one number: exit(3) gives 3, death by
// signal 9 gives 137.
int ExitCodeOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

RunResult RunKsrk(const std::vector<std::string>& args, const std::string& cwd,
                  const std::vector<std::string>& env, int user) {
  int out_fds[2], err_fds[2];
  if (pipe(out_fds) != 0 || pipe(err_fds) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fds[1], STDOUT_FILENO);
    dup2(err_fds[1], STDERR_FILENO);
    for (int fd : {out_fds[0], out_fds[1], err_fds[0], err_fds[1]}) close(fd);
    if (user >= 0) {
      const gid_t group = static_cast<gid_t>(user);
      // The groups must change before the user, because a process that has given up root may no
      // longer change them.
      if (setgroups(0, nullptr) != 0 || setgid(group) != 0 ||
          setuid(static_cast<uid_t>(user)) != 0) {
        _exit(125);
      }
    }
    ExecKsrk(args, cwd, env);
  }
  // The parent must drop its write ends, or its reads would never see the end of the pipes.
  close(out_fds[1]);
  close(err_fds[1]);
  RunResult result;
  // Both pipes at once, so that neither fills while the other is read.
  pollfd fds[2] = {{out_fds[0], POLLIN, 0}, {err_fds[0], POLLIN, 0}};
  std::string* into[2] = {&result.output, &result.errors};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // poll skips a negative descriptor and reports no events for it, so a finished pipe can stay
      // in the array.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[4096];
      ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        into[i]->append(chunk, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  // Reaping comes after the reading: a child blocked on a full pipe would never exit.
  result.exitCode = ExitCodeOf(pid);
  return result;
}

bool TerminalsCanBeMade() { return true; }

RunResult RunKsrkOnTerminal(const std::vector<std::string>& args,
                            const std::string& cwd, int columns, int rows,
                            const std::vector<std::string>& env) {
  int master = -1, slave = -1;
  OpenTerminal(&master, &slave, columns, rows);
  pid_t pid = fork();
  if (pid == 0) {
    // Only a session leader without a controlling terminal can take one, so setsid must come
    // before TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      dup2(slave, fd);
    }
    close(slave);
    close(master);
    // Set before ExecKsrk applies env, so a TERM entry of the caller still wins.
    setenv("TERM", "xterm", 1);
    ExecKsrk(args, cwd, env);
  }
  close(slave);
  RunResult result;
  result.output = ReadAll(master);  // until the program's end closes it
  close(master);
  result.exitCode = ExitCodeOf(pid);
  return result;
}

std::vector<std::string> FrozenClockEnvironment(const std::string& local_time) {
  // The library must be of the program's architecture: under an emulator
  // only the guest's own will do.
  std::vector<std::string> candidates;
  const std::string own = ProgramLibraryDirectory();
  if (!own.empty()) candidates.push_back(own + "/faketime/libfaketime.so.1");
  if (!UnderEmulator()) {
    candidates.insert(candidates.end(),
                      {"/usr/lib/faketime/libfaketime.so.1",
                       "/usr/lib64/faketime/libfaketime.so.1"});
  }
  // The first candidate that exists is used, the program's own library directory being tried
  // before the host paths.
  for (const std::string& library : candidates) {
    if (!std::filesystem::exists(library)) continue;
    std::vector<std::string> entries{"LD_PRELOAD=" + library,
                                     "FAKETIME=@" + local_time, "TZ=UTC"};
    // A libfaketime that this test run itself is under shares its state
    // through a semaphore named here; the guest's library would wait on
    // the host's forever.
    if (UnderEmulator()) entries.push_back("FAKETIME_SHARED=");
    return entries;
  }
  return {};
}

// Runs the program with standard output on the file at out_path; returns
// the exit code and what it wrote to standard error.
int RunWithOutputTo(const std::vector<std::string>& args,
                    const std::string& cwd, const std::string& out_path,
                    std::string* errors) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    // Opened before chdir, so a relative out_path is taken from the test's directory, not from
    // cwd. Without O_CREAT the file must already exist.
    int out = open(out_path.c_str(), O_WRONLY);
    if (out < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    unsetenv("KS");
    ExecProgram(args);
  }
  close(fds[1]);
  char chunk[4096];
  ssize_t got;
  // Only standard error comes through a pipe here, so a plain read loop is enough and no poll is
  // needed.
  while ((got = read(fds[0], chunk, sizeof chunk)) > 0) {
    errors->append(chunk, static_cast<size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void SetEnvironment(const std::string& name,
                    const std::optional<std::string>& value) {
  // Unlike an entry given to ExecKsrk, an empty string here sets the variable to empty; only
  // nullopt removes it.
  if (value.has_value()) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

std::tm LocalTimeOf(std::time_t moment) {
  std::tm parts{};
  localtime_r(&moment, &parts);
  return parts;
}

// The effective user id is the one that file permission checks go by.
bool RunningAsRoot() { return geteuid() == 0; }

}  // namespace fixture
