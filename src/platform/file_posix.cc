#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/file_os.h"
#include "platform/process_end.h"

namespace platform {
namespace {

// The record files that the passes read whole get buffers as large as the
// blocks that cat reads: fewer system calls, and still small enough to stay
// in the processor's cache while a pass works through them. Text files, the
// bulletin and single records do with less, so that the memory a run
// touches does not grow with the size of its template and bulletins.
constexpr size_t kPassBufferSize = 128 * 1024;
constexpr size_t kTextBufferSize = 16 * 1024;

size_t BufferSizeFor(OpenMode mode) {
  return mode == OpenMode::kReadDenyNone || mode == OpenMode::kReadWrite
             ? kPassBufferSize
             : kTextBufferSize;
}

struct ModeRules {
  int access;     // O_RDONLY, O_WRONLY or O_RDWR
  bool bulletin;  // written into a new file that replaces the old one
  short lock;     // F_RDLCK, F_WRLCK, or F_UNLCK for none
  // Read without a lock, but not while another process holds the whole
  // file under a write lock (rewriting or packing it).
  bool heedsWholeFileWriter = false;
};

ModeRules RulesFor(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadDenyWrite:
      return {O_RDONLY, false, F_RDLCK};
    case OpenMode::kReadDenyNone:
      return {O_RDONLY, false, F_UNLCK, true};
    case OpenMode::kWriteDenyAll:
      return {O_WRONLY, true, F_WRLCK};
    case OpenMode::kReadWrite:
      return {O_RDWR, false, F_UNLCK};
    case OpenMode::kRead:
      return {O_RDONLY, false, F_UNLCK};
    case OpenMode::kCreate:
      return {O_WRONLY, true, F_UNLCK};
  }
  return {O_RDONLY, false, F_UNLCK};
}

int NotRegularError(mode_t type) { return S_ISDIR(type) ? EISDIR : EINVAL; }

// Closes fd, reporting error as the failure that led here; returns -1.
int FailWith(int fd, int error, int* error_number) {
  ::close(fd);
  *error_number = error;
  return -1;
}

// Takes lock (F_RDLCK or F_WRLCK) on the whole of fd as an open file
// description lock and as a flock(2) lock of the same kind, so that a
// program that locks either way keeps this one out and is kept out by it.
// A conflict with either fails with kLockConflict.
bool LockWhole(int fd, short lock, int* error_number) {
  struct flock range;
  std::memset(&range, 0, sizeof range);
  range.l_type = lock;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 0;  // the whole file, however long it grows
  if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
    // Either answer means that another open holds a conflicting lock.
    *error_number = errno == EACCES ? kLockConflict : errno;
    return false;
  }
  const int kind = lock == F_WRLCK ? LOCK_EX : LOCK_SH;
  if (::flock(fd, kind | LOCK_NB) != 0) {
    *error_number = errno == EWOULDBLOCK ? kLockConflict : errno;
    return false;
  }
  return true;
}

// True when the fcntl write lock that conflicts with reading at offset
// covers the whole file (from byte 0 to the end, however long it grows).
bool WholeFileLockAt(int fd, off_t offset) {
  struct flock probe;
  std::memset(&probe, 0, sizeof probe);
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = offset;
  probe.l_len = 1;
  return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_WRLCK &&
         probe.l_start == 0 && probe.l_len == 0;
}

// Whether another process holds all of fd under a write lock, as a program
// that rewrites or packs the file does: an exclusive flock(2), or an fcntl
// write lock from byte 0 to the end. A node's lock on one record is not
// such a lock. Nothing is left held: the flock is only tried and let go.
bool WholeFileWriterHolds(int fd) {
  // Byte 0 is where a whole-file lock and a node's lock on the first record
  // meet; the last byte there can be is beyond every record.
  if (WholeFileLockAt(fd, 0) ||
      WholeFileLockAt(fd, std::numeric_limits<off_t>::max() - 1)) {
    return true;
  }
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  ::flock(fd, LOCK_UN);
  return false;
}

// Opens the regular file at path with access and takes the rules' lock
// (F_UNLCK: none) on all of it; returns the descriptor, or -1 with
// *error_number set. A lock that another open holds fails with
// kLockConflict.
int OpenRegular(const std::string& path, const ModeRules& rules,
                int* error_number) {
  // Anything but a regular file is refused before it is opened at all, so
  // that opening a device has no effect of its own.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error_number = NotRegularError(st.st_mode);
    return -1;
  }
  // Non-blocking, so that a fifo put there since cannot hold the open up;
  // it is refused below like anything else that is not a regular file.
  int fd =
      ::open(path.c_str(), rules.access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error_number = errno;
    return -1;
  }
  if (::fstat(fd, &st) != 0) return FailWith(fd, errno, error_number);
  if (!S_ISREG(st.st_mode)) {
    return FailWith(fd, NotRegularError(st.st_mode), error_number);
  }
  int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    return FailWith(fd, errno, error_number);
  }
  if (rules.lock != F_UNLCK && !LockWhole(fd, rules.lock, error_number)) {
    return FailWith(fd, *error_number, error_number);
  }
  if (rules.heedsWholeFileWriter && WholeFileWriterHolds(fd)) {
    return FailWith(fd, kLockConflict, error_number);
  }
  return fd;
}

// The directory part of path, with its closing slash ("" for a name in the
// current directory), and the name after it.
void SplitPath(const std::string& path, std::string* directory,
               std::string* name) {
  size_t slash = path.rfind('/');
  size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  *directory = path.substr(0, name_start);
  *name = path.substr(name_start);
}

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinkHops = 40;

// The path that the symbolic links at the end of path lead to: path itself
// when no link stands there (or nothing does). A relative target is read
// from the link's own directory.
bool FollowLinks(const std::string& path, std::string* target,
                 int* error_number) {
  std::string at = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = at;
      return true;
    }
    char link[PATH_MAX];
    ssize_t n = ::readlink(at.c_str(), link, sizeof link);
    if (n < 0) {
      *error_number = errno;
      return false;
    }
    if (n == static_cast<ssize_t>(sizeof link)) {
      *error_number = ENAMETOOLONG;
      return false;
    }
    std::string to(link, static_cast<size_t>(n));
    if (to.empty() || to[0] != '/') {
      std::string directory, name;
      SplitPath(at, &directory, &name);
      to = directory + to;
    }
    at = to;
  }
  *error_number = ELOOP;
  return false;
}

// While it lives, SIGINT, SIGTERM and SIGHUP wait: a new file and its
// registration for removal on an interrupt come about together.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t saved_;
};

// Six letters or digits, hard to guess, for a new file's name.
std::string RandomSuffix() {
  static const char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr unsigned kLetterCount = sizeof kLetters - 1;
  unsigned long long value = 0;
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) !=
      static_cast<ssize_t>(sizeof value)) {
    // No randomness to be had yet (early in the boot): the process id and a
    // count still tell the names apart, and O_EXCL refuses a taken one.
    static unsigned long long count = 0;
    value = static_cast<unsigned long long>(::getpid()) << 20 | ++count;
  }
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kLetters[value % kLetterCount];
    value /= kLetterCount;
  }
  return suffix;
}

// The longest name a directory entry may have on the usual filesystems.
constexpr size_t kMaxName = 255;

// What every new file of the bulletin at target is named: its directory, and
// the start of its name, ".<name>.ksrk-" (the name cut so that the whole
// fits), which the six letters of RandomSuffix complete.
struct NewFileNames {
  static constexpr char kMark[] = ".ksrk-";
  static constexpr size_t kSuffixSize = 6;
  std::string directory;
  std::string start;

  explicit NewFileNames(const std::string& target) {
    std::string name;
    SplitPath(target, &directory, &name);
    const size_t room = kMaxName - 1 - (sizeof kMark - 1) - kSuffixSize;
    if (name.size() > room) name.resize(room);
    start = "." + name + kMark;
  }

  bool Names(std::string_view entry) const {
    return entry.size() == start.size() + kSuffixSize &&
           entry.substr(0, start.size()) == start;
  }
};

// The same file: fd is open on what stands at path, and not on a file that
// has been removed or put in its place since.
bool StillNamed(int fd, const std::string& path) {
  struct stat open_file, named;
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// A writer shows that its new file is alive by holding it under a write
// lock from just after its creation to the rename; a new file that can be
// locked for reading has nobody writing it: its run was killed, or the
// machine lost its power. It is removed while locked, so that a writer
// that has only just created it finds it gone when it comes to lock it,
// and makes another.
void RemoveIfStale(const std::string& path) {
  int fd = ::open(path.c_str(),
                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct flock range;
  std::memset(&range, 0, sizeof range);
  range.l_type = F_RDLCK;
  range.l_whence = SEEK_SET;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      ::fcntl(fd, F_OFD_SETLK, &range) == 0 && StillNamed(fd, path)) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

// Removes the new files that earlier runs left of the bulletin at target
// when nothing wrote them any more, so that none outlives the next run of
// the same bulletin. A directory that cannot be listed keeps them.
void RemoveStaleNewFiles(const NewFileNames& names) {
  const std::string directory = names.directory.empty() ? "." : names.directory;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (names.Names(entry->d_name)) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) RemoveIfStale(names.directory + name);
}

// Holds the new file fd at path under the write lock that tells that it is
// being written. False when a run that is removing leftovers holds it, or
// has removed it already: the file is then not this run's to write.
bool ClaimNewFile(int fd, const std::string& path) {
  struct flock range;
  std::memset(&range, 0, sizeof range);
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &range) == 0 && StillNamed(fd, path);
}

// Creates the new file for the bulletin at target in target's directory,
// named as NewFileNames says, with mode as the umask leaves it, under the
// lock of ClaimNewFile, and has it removed should an interrupt end the run.
// Returns the descriptor, or -1 with *error_number set.
int CreateNewFile(const std::string& target, mode_t mode, std::string* new_path,
                  int* error_number) {
  const NewFileNames names(target);
  RemoveStaleNewFiles(names);
  for (int tries = 0; tries < 100; ++tries) {
    std::string path = names.directory + names.start + RandomSuffix();
    InterruptsHeld held;
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *error_number = errno;
      return -1;
    }
    // Another run took it for a leftover between the creation and the
    // lock, and removes it: this one makes another.
    if (!ClaimNewFile(fd, path)) {
      ::close(fd);
      continue;
    }
    if (!RemoveOnInterrupt(path)) {
      ::unlink(path.c_str());
      return FailWith(fd, ENAMETOOLONG, error_number);
    }
    *new_path = path;
    return fd;
  }
  *error_number = EEXIST;
  return -1;
}

// The old bulletin, whose descriptor holds the lock, is emptied and written
// itself. Only now, with the write lock held, may its contents go: a reader
// that holds its lock keeps the file whole.
bool WriteInPlace(File* file, int* error_number) {
  Replacement& r = file->replacement;
  if (::ftruncate(r.lockedFd, 0) != 0) {
    *error_number = errno;
    return false;
  }
  file->fd = r.lockedFd;
  r.lockedFd = -1;
  return true;
}

// Opens the bulletin at host_path for writing, as TryOpen says.
bool OpenBulletin(const std::string& host_path, short lock, File* file,
                  int* error_number) {
  Replacement& r = file->replacement;
  if (!FollowLinks(host_path, &r.targetPath, error_number)) return false;
  struct stat old;
  mode_t mode = 0666;  // as the umask leaves it, for a new bulletin
  if (::stat(r.targetPath.c_str(), &old) == 0) {
    r.lockedFd =
        OpenRegular(r.targetPath, {O_WRONLY, true, lock}, error_number);
    if (r.lockedFd < 0) return false;
    struct stat now;
    if (::fstat(r.lockedFd, &old) != 0) {
      *error_number = errno;
      return false;
    }
    // Another run may have put a new bulletin in place while this one
    // waited for the lock: the lock on the old one keeps nobody out then,
    // so the attempt fails as against a lock, and the next locks the new
    // one.
    if (lock != F_UNLCK &&
        (::stat(r.targetPath.c_str(), &now) != 0 || now.st_dev != old.st_dev ||
         now.st_ino != old.st_ino)) {
      *error_number = EAGAIN;
      return false;
    }
    // Another name for the same file would go on showing the old one.
    if (old.st_nlink > 1) return WriteInPlace(file, error_number);
    r.keepsOwner = true;
    r.permissions = old.st_mode & 07777;
    r.owner = old.st_uid;
    r.group = old.st_gid;
    mode = old.st_mode & 0777;
  } else if (errno != ENOENT) {
    *error_number = errno;
    return false;
  }
  file->fd = CreateNewFile(r.targetPath, mode, &r.temporaryPath, error_number);
  if (file->fd >= 0) return true;
  // A directory the program may not create a file in, but a bulletin it
  // may write.
  if (r.lockedFd >= 0 && (*error_number == EACCES || *error_number == EPERM)) {
    return WriteInPlace(file, error_number);
  }
  return false;
}

// Gives the new file what the old bulletin had: its owner and group (only
// root may give a file away; other users keep the old group where they
// belong to it) and its permission bits, which go last, since a change of
// owner clears the set-id bits. Each is set only where it differs: a
// filesystem without Unix owners and modes refuses a change, not what it
// already gives.
bool TakeOverOwnerAndMode(int fd, const Replacement& r, int* error_number) {
  if (!r.keepsOwner) return true;
  struct stat now;
  if (::fstat(fd, &now) != 0) {
    *error_number = errno;
    return false;
  }
  const bool root = ::geteuid() == 0;
  const bool new_owner = root && now.st_uid != r.owner;
  const bool new_group = now.st_gid != r.group;
  if (new_owner || new_group) {
    if (::fchown(fd, new_owner ? r.owner : static_cast<uid_t>(-1),
                 new_group ? r.group : static_cast<gid_t>(-1)) == 0) {
      if (::fstat(fd, &now) != 0) {
        *error_number = errno;
        return false;
      }
    } else if (root) {
      *error_number = errno;
      return false;
    }
  }
  if ((now.st_mode & 07777) != r.permissions &&
      ::fchmod(fd, r.permissions) != 0) {
    *error_number = errno;
    return false;
  }
  return true;
}

// Flushes the directory of path, so that a power loss after a rename finds
// the new name in it. A filesystem that cannot flush a directory (or will
// not open one for it) refuses; the rename has happened all the same, and
// the bulletin under its name is the old one or the new one whatever comes.
void FlushDirectoryOf(const std::string& path) {
  std::string directory, name;
  SplitPath(path, &directory, &name);
  if (directory.empty()) directory = ".";
  int fd =
      ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The buffer is mapped on its own rather than taken from the heap: it then
// starts on a page, and the kernel copies from its page cache several times
// faster into a buffer that starts on a cache line than into one that does
// not; and its pages go back when the file is closed, so the memory of a run
// is that of the files it holds open, however large they are.
bool MapBuffer(size_t capacity, File* file, int* error_number) {
  void* bytes = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (bytes == MAP_FAILED) {
    *error_number = errno;
    return false;
  }
  file->buffer = std::unique_ptr<char[], BufferRelease>(
      static_cast<char*>(bytes), BufferRelease{capacity});
  file->capacity = capacity;
  return true;
}

bool Fill(File* file, int* error_number) {
  file->begin = 0;
  file->end = 0;
  for (;;) {
    ssize_t got = ::read(file->fd, file->buffer.get(), file->capacity);
    if (got >= 0) {
      file->end = static_cast<size_t>(got);
      return true;
    }
    if (errno != EINTR) {
      *error_number = errno;
      return false;
    }
  }
}

// Writes the buffer out. On a failure what was buffered is dropped.
bool Flush(File* file, int* error_number) {
  size_t done = 0;
  while (done < file->end) {
    ssize_t put =
        ::write(file->fd, file->buffer.get() + done, file->end - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      *error_number = errno;
      file->end = 0;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  file->end = 0;
  return true;
}

// Closes without writing what is buffered. A bulletin's new file is removed
// while its lock still shows it taken, and before the old one's lock goes.
void Discard(File* file) {
  Replacement& r = file->replacement;
  if (!r.temporaryPath.empty()) {
    ::unlink(r.temporaryPath.c_str());
    KeepOnInterrupt(r.temporaryPath);
  }
  if (file->fd >= 0) ::close(file->fd);
  file->fd = -1;
  if (r.lockedFd >= 0) ::close(r.lockedFd);
  r = Replacement();
  file->buffer.reset();
  file->capacity = 0;
  file->begin = file->end = 0;
  file->writing = false;
}

}  // namespace

bool FillBuffer(File* file, int* error_number) {
  return Fill(file, error_number);
}

bool FlushBuffer(File* file, int* error_number) {
  return Flush(file, error_number);
}

void BufferRelease::operator()(char* bytes) const {
  if (bytes != nullptr) ::munmap(bytes, capacity);
}

File::File(File&& other) noexcept
    : fd(other.fd),
      buffer(std::move(other.buffer)),
      capacity(other.capacity),
      begin(other.begin),
      end(other.end),
      writing(other.writing),
      replacement(std::move(other.replacement)) {
  other.fd = -1;
  other.capacity = other.begin = other.end = 0;
  other.replacement = Replacement();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Discard(this);
    fd = other.fd;
    buffer = std::move(other.buffer);
    capacity = other.capacity;
    begin = other.begin;
    end = other.end;
    writing = other.writing;
    replacement = std::move(other.replacement);
    other.fd = -1;
    other.capacity = other.begin = other.end = 0;
    other.replacement = Replacement();
  }
  return *this;
}

File::~File() { Discard(this); }

bool TryOpen(std::string_view dos_path, OpenMode mode, File* file,
             int* error_number) {
  Discard(file);
  if (HoldsNul(dos_path)) {
    *error_number = ENOENT;
    return false;
  }
  return TryOpenHostPath(HostPathFor(dos_path), mode, file, error_number);
}

bool TryOpenHostPath(const std::string& host_path, OpenMode mode, File* file,
                     int* error_number) {
  Discard(file);
  ModeRules rules = RulesFor(mode);
  // The buffer comes first, so that a bulletin is never emptied for a run
  // that then has no memory to write it.
  if (!MapBuffer(BufferSizeFor(mode), file, error_number)) return false;
  bool opened;
  if (rules.bulletin) {
    opened = OpenBulletin(host_path, rules.lock, file, error_number);
  } else {
    file->fd = OpenRegular(host_path, rules, error_number);
    opened = file->fd >= 0;
  }
  if (!opened) {
    Discard(file);
    return false;
  }
  file->begin = file->end = 0;
  file->writing = rules.bulletin;
  return true;
}

bool IsOpenAt(const File& file, std::string_view dos_path) {
  if (file.fd < 0 || HoldsNul(dos_path)) return false;
  const std::string host_path = HostPathFor(dos_path.substr(0, kMaxDosPath));
  struct stat open_file, named;
  return ::fstat(file.fd, &open_file) == 0 &&
         ::stat(host_path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool LockHeldElsewhere(int error_number) { return error_number == EAGAIN; }

bool CommitFile(File* file, int* error_number) {
  if (!IsOpenFor(file, true, error_number)) {
    Discard(file);
    return false;
  }
  Replacement& r = file->replacement;
  const bool replacing = !r.temporaryPath.empty();
  bool ok = Flush(file, error_number);
  if (ok && replacing) ok = TakeOverOwnerAndMode(file->fd, r, error_number);
  // On the disk before it takes the old one's place: after a crash the name
  // shows the old bulletin or the whole new one.
  if (ok && ::fdatasync(file->fd) != 0) {
    *error_number = errno;
    ok = false;
  }
  if (ok && replacing) {
    // Renamed while still open, so that its lock shows it taken until it
    // no longer has the name of a new file.
    if (::rename(r.temporaryPath.c_str(), r.targetPath.c_str()) == 0) {
      KeepOnInterrupt(r.temporaryPath);
      r.temporaryPath.clear();
      FlushDirectoryOf(r.targetPath);
    } else {
      *error_number = errno;
      ok = false;
    }
  }
  const int fd = file->fd;
  file->fd = -1;  // closed here, whatever close answers
  // After fdatasync a close has nothing left to write; once the bulletin
  // is in place its answer changes nothing.
  if (::close(fd) != 0 && ok && !replacing) {
    *error_number = errno;
    ok = false;
  }
  // Removes the new file when it did not take the old one's place, and
  // lets the old one go with its lock.
  Discard(file);
  return ok;
}

bool CloseFile(File* file, int* error_number) {
  // A bulletin is put in place by its commit alone: here it is dropped.
  bool ok = true;
  if (file->fd >= 0 && !file->writing) {
    ok = ::close(file->fd) == 0;
    if (!ok) *error_number = errno;
    file->fd = -1;  // closed, whatever close answered
  }
  Discard(file);
  return ok;
}

bool ReadWholeFile(const std::string& host_path, std::string* bytes,
                   int* error_number) {
  bytes->clear();
  int fd = OpenRegular(host_path, {O_RDONLY, false, F_UNLCK}, error_number);
  if (fd < 0) return false;
  // Room for the whole file at once: a large one is not copied as it grows.
  struct stat status;
  if (::fstat(fd, &status) == 0 && status.st_size > 0) {
    bytes->reserve(static_cast<size_t>(status.st_size));
  }
  char chunk[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      bytes->append(chunk, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      FailWith(fd, errno, error_number);
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace platform
