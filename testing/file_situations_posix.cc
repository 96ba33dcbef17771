/*
 * Puts real kernel state behind each test situation: a tmpfs mount, a forked process that holds a
 * lock, a mapping that runs past the end of its file, a lowered RLIMIT_FSIZE. A constructor that
 * cannot set its situation up returns early and leaves the members at their defaults, which is
 * what mounted(), holding(), ready() and set() report. The destructors undo only what those
 * members record. The lock holder is driven over two pipes: one carries the child's one-byte
 * answer to the parent, the other tells the child to end.
 */
#include "testing/file_situations.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>

namespace fixture {

ScratchFilesystem::ScratchFilesystem(int size_kib) {
  if (geteuid() != 0) return;
  std::string options = "size=" + std::to_string(size_kib) + "k,mode=0755";
  mounted_ =
      mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ScratchFilesystem::~ScratchFilesystem() {
  // MNT_DETACH lets the unmount succeed while files on it are still open. It has to come before
  // dir_ is destroyed, which happens after this body.
  if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
}

bool ScratchFilesystem::Fill(const std::string& name) const {
  int fd =
      open(File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  char block[4096];
  std::memset(block, 'x', sizeof block);
  bool full = false;
  // The bound stops a filesystem that never fills: 1048576 blocks of 4096 bytes are 4 GiB, after
  // which full is still false.
  for (int i = 0; i < 1 << 20; ++i) {
    ssize_t put = write(fd, block, sizeof block);
    if (put < 0 && errno == ENOSPC) {
      full = true;
      break;
    }
    if (put < 0) break;
  }
  // Whatever part of a block still fitted went in above; now none does.
  while (full && write(fd, block, 1) == 1) {
  }
  close(fd);
  return full;
}

bool ScratchFilesystem::RemountReadOnly() {
  return mounted_ && mount("tmpfs", dir_.path().c_str(), "tmpfs",
                           MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

LockingChild::LockingChild(const std::string& path, LockType type,
                           LockCall call, long start, long length) {
  int ready[2], release[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  if (pipe2(release, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    // If the child kept this write end, its read below would never see the end of the pipe when
    // the parent closes its own or dies.
    close(release[1]);
    char answer = 'F';
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      struct flock lock;
      // F_OFD_SETLK requires l_pid to be 0, or fcntl fails with EINVAL.
      std::memset(&lock, 0, sizeof lock);
      lock.l_type = type == LockType::kShared ? F_RDLCK : F_WRLCK;
      lock.l_whence = SEEK_SET;
      lock.l_start = start;
      lock.l_len = length;
      int command =
          call == LockCall::kOpenFileDescription ? F_OFD_SETLK : F_SETLK;
      if (call == LockCall::kFlock) {
        int kind = type == LockType::kShared ? LOCK_SH : LOCK_EX;
        if (flock(fd, kind | LOCK_NB) == 0) answer = 'L';
      } else if (fcntl(fd, command, &lock) == 0) {
        answer = 'L';
      }
    }
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    char ignored;
    // Returns on a byte or at the end of the pipe. A child that answered 'F' waits here as well,
    // so Release() ends both kinds alike.
    while (read(release[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    // _exit, unlike exit, neither flushes stdio buffers copied from the parent nor runs its exit
    // handlers. Ending the process drops the lock.
    _exit(0);
  }
  // With this copy closed, a child that dies before answering gives a read of 0 bytes, so holding_
  // is false rather than the parent hanging.
  close(ready[1]);
  close(release[0]);
  if (pid < 0) {
    close(ready[0]);
    close(release[1]);
    return;
  }
  pid_ = pid;
  release_fd_ = release[1];
  char answer = 0;
  ssize_t got;
  while ((got = read(ready[0], &answer, 1)) < 0 && errno == EINTR) {
  }
  close(ready[0]);
  holding_ = got == 1 && answer == 'L';
}

LockingChild::~LockingChild() { Release(); }

void LockingChild::Release() {
  // Makes a second call harmless, such as the destructor's after an explicit Release().
  if (pid_ < 0) return;
  char go = 'R';
  if (write(release_fd_, &go, 1) != 1) {
    // The child is gone already; closing the pipe below ends its wait too.
  }
  close(release_fd_);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  release_fd_ = -1;
  holding_ = false;
}

ReadFailsAfter::ReadFailsAfter(const std::string& bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // A partly filled last page would read as zeros up to its end, so the failure would not come
  // right after the bytes.
  if (bytes.empty() || bytes.size() % page != 0) return;
  if (access("/proc/self/mem", R_OK) != 0) return;
  int fd = open(dir_.File("BYTES").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  bool written = write(fd, bytes.data(), bytes.size()) ==
                 static_cast<ssize_t>(bytes.size());
  // With 4096-byte pages, 8192 bytes give a 12288-byte mapping whose third page has no file behind
  // it. The mapping outlasts the close of fd.
  void* mapped =
      written ? mmap(nullptr, bytes.size() + page, PROT_READ, MAP_SHARED, fd, 0)
              : MAP_FAILED;
  close(fd);
  if (mapped == MAP_FAILED) return;
  // In /proc/self/mem a byte's offset is its address, unless an emulator
  // keeps this memory elsewhere.
  std::string first(page, '\0');
  int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  bool shown = memory >= 0 &&
               pread(memory, first.data(), page,
                     static_cast<off_t>(reinterpret_cast<uintptr_t>(mapped))) ==
                   static_cast<ssize_t>(page) &&
               bytes.compare(0, page, first) == 0;
  if (memory >= 0) close(memory);
  if (!shown) {
    munmap(mapped, bytes.size() + page);
    return;
  }
  address_ = static_cast<char*>(mapped);
  mapped_ = bytes.size() + page;
}

ReadFailsAfter::~ReadFailsAfter() {
  if (address_ != nullptr) munmap(address_, mapped_);
}

int ReadFailsAfter::PlaceOpenDescriptors() const {
  if (address_ == nullptr) return 0;
  // The kernel resolves /proc/self when the file is opened, so the descriptor's link shows the
  // process number.
  const std::string memory = "/proc/" + std::to_string(getpid()) + "/mem";
  // In /proc/self/mem a byte's offset is its address.
  const off_t offset =
      static_cast<off_t>(reinterpret_cast<uintptr_t>(address_));
  int placed = 0;
  for (int fd = 0; fd < 1024; ++fd) {
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[256];
    ssize_t n = readlink(link.c_str(), target, sizeof target);
    if (n <= 0 || std::string(target, static_cast<size_t>(n)) != memory) {
      continue;
    }
    if (lseek(fd, offset, SEEK_SET) == offset) ++placed;
  }
  return placed;
}

FileSizeLimit::FileSizeLimit(long bytes, bool ignore_signal) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  saved_ = limit.rlim_cur;
  // Only the soft limit changes; the hard one stays, so the destructor can raise it again without
  // privileges.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  // Done before the limit takes effect, and recorded apart from set_, so the handler is restored
  // even if setrlimit fails.
  if (ignore_signal) {
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ignored_signal_ = true;
  }
  set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit limit;
  if (set_ && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
    limit.rlim_cur = static_cast<rlim_t>(saved_);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (ignored_signal_) std::signal(SIGXFSZ, saved_handler_);
}

bool WritesStopAtAnUnreadablePage() {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return false;
  char* bytes = static_cast<char*>(mapped);
  std::memset(bytes, 'x', page);
  TempDir dir;
  int fd =
      open(dir.File("PROBE").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // The order matters: the second page must be unreadable before the write. With 4096-byte pages,
  // a write of 8192 has to return exactly 4096; -1 or 8192 gives false.
  const bool stops = fd >= 0 && mprotect(bytes + page, page, PROT_NONE) == 0 &&
                     write(fd, bytes, 2 * page) == static_cast<ssize_t>(page);
  if (fd >= 0) close(fd);
  munmap(mapped, 2 * page);
  return stops;
}

}  // namespace fixture
