#pragma once

// Tests only: running a piece of a test in a child process, with its
// standard output on a pipe, a file or a pseudo-terminal, so that what the
// program writes there, its terminal modes, its interrupts and its exit
// code can be seen from outside.

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace fixture {

struct ChildResult {
  int exitCode = -1;  // -1 when the child did not exit by itself
  std::string output;
};

// Everything that can be read from fd until its end.
inline std::string ReadAll(int fd) {
  std::string data;
  char chunk[4096];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0) {
      data.append(chunk, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return data;  // end of file, or EIO once a pty's other side closed
    }
  }
}

// Runs body in a child process whose standard output is stdout_fd (-1:
// closed) and whose standard error is a pipe; body's result is the child's
// exit code. The output read is what reaches read_fd (the pipe on standard
// error when read_fd is -1). stdout_fd and read_fd are closed here.
inline ChildResult RunChild(int stdout_fd, int read_fd,
                            const std::function<int()>& body) {
  int error_pipe[2];
  if (pipe(error_pipe) != 0) std::abort();
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    // The interrupts act as on a sysop's shell, whatever the test runner
    // was told to ignore.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    if (stdout_fd >= 0) {
      dup2(stdout_fd, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
    }
    dup2(error_pipe[1], STDERR_FILENO);
    close(error_pipe[0]);
    if (read_fd >= 0) close(read_fd);
    _exit(body());
  }
  close(error_pipe[1]);
  if (stdout_fd >= 0) close(stdout_fd);
  ChildResult result;
  if (read_fd >= 0) {
    result.output = ReadAll(read_fd);
    close(read_fd);
    ReadAll(error_pipe[0]);
  } else {
    result.output = ReadAll(error_pipe[0]);
  }
  close(error_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Opens a pseudo-terminal of columns x rows in the modes a shell leaves
// (echo, line editing, interrupt keys), except that the bytes written to it
// reach the other side unchanged. Aborts when none can be had.
inline void OpenTerminal(int* master, int* slave, int columns = 80,
                         int rows = 25) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(master, slave, nullptr, nullptr, &size) != 0) std::abort();
  termios modes{};
  tcgetattr(*slave, &modes);
  modes.c_lflag |= ECHO | ICANON | ISIG;
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(*slave, TCSANOW, &modes);
}

// Runs body in a child whose standard output is a pseudo-terminal of
// columns x rows (OpenTerminal) with TERM=xterm: returns what reached the
// terminal and body's result as the exit code.
inline ChildResult RunOnTerminal(const std::function<int()>& body,
                                 int columns = 80, int rows = 25) {
  int master = -1, slave = -1;
  OpenTerminal(&master, &slave, columns, rows);
  return RunChild(slave, master, [&body] {
    setenv("TERM", "xterm", 1);
    return body();
  });
}

}  // namespace fixture
