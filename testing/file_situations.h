#pragma once

// Situations that files meet on a real system, made for tests: a small
// filesystem that fills up or turns read-only, another process that holds
// a lock on a file, and a file whose reads fail part way.

#include <string>

#include "testing/test_support.h"

namespace fixture {

// A tmpfs of size_kib KiB mounted on a fresh directory, unmounted and removed
// at the end. Mounting needs root (CI runs as root); where it cannot be had
// mounted() is false and the test should skip.
class ScratchFilesystem {
 public:
  explicit ScratchFilesystem(int size_kib);
  ~ScratchFilesystem();
  ScratchFilesystem(const ScratchFilesystem&) = delete;
  ScratchFilesystem& operator=(const ScratchFilesystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Writes to a file named name until the filesystem has no room left.
  // Returns false when the filesystem did not fill as expected.
  bool Fill(const std::string& name) const;
  // Makes the filesystem read-only, as a write-protected disk is. Returns
  // false when that could not be done.
  bool RemountReadOnly();

 private:
  TempDir dir_;
  bool mounted_ = false;
};

// A limit on the size of every file this process and the programs it
// starts write (ulimit -f), for the life of the object. With
// ignore_signal a write beyond it fails with EFBIG in this process rather
// than ending it by SIGXFSZ. Windows has no such limit: set() is false
// there and the test should skip.
class FileSizeLimit {
 public:
  FileSizeLimit(long bytes, bool ignore_signal);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool set() const { return set_; }

 private:
  bool set_ = false;
  bool ignored_signal_ = false;
  unsigned long long saved_ = 0;
  void (*saved_handler_)(int) = nullptr;
};
inline constexpr char kNoFileSizeLimitHere[] =
    "Windows has no limit on the size of the files a process writes";

// How a LockingChild locks its file: through an open file description
// lock, as this program does, through a classic per-process lock, as
// other programs may, or with flock(2), as flock(1) and scripts do (always
// the whole file).
enum class LockCall { kOpenFileDescription, kProcess, kFlock };
enum class LockType { kShared, kExclusive };

// A child process that opens path, locks length bytes from byte start (0:
// up to the end of the file, however long it grows; the default locks the
// whole file) and holds the lock until Release() (or the end of the object).
class LockingChild {
 public:
  LockingChild(const std::string& path, LockType type, LockCall call,
               long start = 0, long length = 0);
  ~LockingChild();
  LockingChild(const LockingChild&) = delete;
  LockingChild& operator=(const LockingChild&) = delete;

  // True once the child holds its lock; false when it could not take it.
  bool holding() const { return holding_; }
  // The child drops its lock and ends; returns once it has ended.
  void Release();

 private:
  int pid_ = -1;
  int release_fd_ = -1;  // writing a byte here tells the child to release
  bool holding_ = false;
};

// A file whose first reads succeed and whose next one fails, as at a bad
// sector: /proc/self/mem, a regular file, placed where this process has
// mapped the bytes, with one page mapped after them that lies beyond the
// end of the file backing them and so cannot be read. A read of the bytes
// gives them (at most their size); the read after fails with EIO.
class ReadFailsAfter {
 public:
  // bytes: a whole number of pages.
  explicit ReadFailsAfter(const std::string& bytes);
  ~ReadFailsAfter();
  ReadFailsAfter(const ReadFailsAfter&) = delete;
  ReadFailsAfter& operator=(const ReadFailsAfter&) = delete;

  // False when /proc/self/mem is not there, the bytes could not be mapped,
  // or it does not show them at their address (an emulator such as
  // qemu-arm keeps a guest's memory elsewhere in its own); the test should
  // skip.
  bool ready() const { return address_ != nullptr; }
  // Moves every descriptor this process has open on /proc/self/mem (opened
  // as "/proc/self/mem" or through a link to it) to the first of the bytes.
  // Returns how many were moved.
  int PlaceOpenDescriptors() const;

 private:
  TempDir dir_;
  char* address_ = nullptr;
  size_t mapped_ = 0;
};

// Whether a write from a buffer whose second page cannot be read writes the
// first page and stops there, as the kernel's does. qemu-user fails the
// whole write with EFAULT instead.
bool WritesStopAtAnUnreadablePage();

}  // namespace fixture
