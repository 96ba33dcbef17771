#include "platform/file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  bool create;    // made when missing, and written
  short lock;     // F_RDLCK, F_WRLCK, or F_UNLCK for none
  bool truncate;  // emptied once opened (and locked)
};

ModeRules RulesFor(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadDenyWrite:
      return {O_RDONLY, false, F_RDLCK, false};
    case OpenMode::kReadDenyNone:
      return {O_RDONLY, false, F_UNLCK, false};
    case OpenMode::kWriteDenyAll:
      return {O_WRONLY, true, F_WRLCK, true};
    case OpenMode::kReadWrite:
      return {O_RDWR, false, F_UNLCK, false};
    case OpenMode::kRead:
      return {O_RDONLY, false, F_UNLCK, false};
    case OpenMode::kCreate:
      return {O_WRONLY, true, F_UNLCK, true};
  }
  return {O_RDONLY, false, F_UNLCK, false};
}

int NotRegularError(mode_t type) { return S_ISDIR(type) ? EISDIR : EINVAL; }

// Closes fd, reporting error as the failure that led here; returns -1.
int FailWith(int fd, int error, int* error_number) {
  ::close(fd);
  *error_number = error;
  return -1;
}

// Opens path as rules say and returns the descriptor, or -1 with
// *error_number set.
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
  int flags = rules.access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (rules.create) flags |= O_CREAT;
  int fd = ::open(path.c_str(), flags, 0666);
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
  if (rules.lock != F_UNLCK) {
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = rules.lock;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
      return FailWith(fd, errno, error_number);
    }
  }
  // Only now, with the write lock held, may the old contents go: a reader
  // that holds its lock keeps the file whole.
  if (rules.truncate && ::ftruncate(fd, 0) != 0) {
    return FailWith(fd, errno, error_number);
  }
  return fd;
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

bool IsOpenFor(const File* file, bool writing, int* error_number) {
  if (file->fd >= 0 && file->buffer != nullptr && file->writing == writing) {
    return true;
  }
  *error_number = EBADF;
  return false;
}

// Closes without writing what is buffered.
void Discard(File* file) {
  if (file->fd >= 0) ::close(file->fd);
  file->fd = -1;
  file->buffer.reset();
  file->capacity = 0;
  file->begin = file->end = 0;
  file->writing = false;
}

}  // namespace

void BufferRelease::operator()(char* bytes) const {
  if (bytes != nullptr) ::munmap(bytes, capacity);
}

File::File(File&& other) noexcept
    : fd(other.fd),
      buffer(std::move(other.buffer)),
      capacity(other.capacity),
      begin(other.begin),
      end(other.end),
      writing(other.writing) {
  other.fd = -1;
  other.capacity = other.begin = other.end = 0;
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
    other.fd = -1;
    other.capacity = other.begin = other.end = 0;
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
  ModeRules rules = RulesFor(mode);
  // The buffer comes first, so that a bulletin is never emptied for a run
  // that then has no memory to write it.
  if (!MapBuffer(BufferSizeFor(mode), file, error_number)) return false;
  int fd = OpenRegular(HostPathFor(dos_path), rules, error_number);
  if (fd < 0) {
    Discard(file);
    return false;
  }
  file->fd = fd;
  file->begin = file->end = 0;
  file->writing = rules.create;
  return true;
}

long ReadBytes(File* file, char* destination, size_t n, int* error_number) {
  if (!IsOpenFor(file, false, error_number)) return -1;
  size_t copied = 0;
  while (copied < n) {
    if (file->begin == file->end) {
      if (!Fill(file, error_number)) return -1;
      if (file->end == 0) break;
    }
    size_t take = file->end - file->begin;
    if (take > n - copied) take = n - copied;
    std::memcpy(destination + copied, file->buffer.get() + file->begin, take);
    file->begin += take;
    copied += take;
  }
  return static_cast<long>(copied);
}

int PeekByte(File* file, int* error_number) {
  if (!IsOpenFor(file, false, error_number)) return -2;
  if (file->begin == file->end) {
    if (!Fill(file, error_number)) return -2;
    if (file->end == 0) return -1;
  }
  return static_cast<unsigned char>(file->buffer[file->begin]);
}

bool BufferedBytes(File* file, std::string_view* bytes, int* error_number) {
  *bytes = std::string_view();
  if (!IsOpenFor(file, false, error_number)) return false;
  if (file->begin == file->end && !Fill(file, error_number)) return false;
  *bytes = std::string_view(file->buffer.get() + file->begin,
                            file->end - file->begin);
  return true;
}

void ConsumeBytes(File* file, size_t n) {
  size_t left = file->end - file->begin;
  file->begin += n < left ? n : left;
}

bool WriteBytes(File* file, const char* data, size_t n, int* error_number) {
  if (!IsOpenFor(file, true, error_number)) return false;
  while (n > 0) {
    if (file->end == file->capacity && !Flush(file, error_number)) {
      return false;
    }
    size_t take = file->capacity - file->end;
    if (take > n) take = n;
    std::memcpy(file->buffer.get() + file->end, data, take);
    file->end += take;
    data += take;
    n -= take;
  }
  return true;
}

bool CloseFile(File* file, int* error_number) {
  bool ok = true;
  if (file->fd >= 0 && file->writing && !Flush(file, error_number)) ok = false;
  if (file->fd >= 0 && ::close(file->fd) != 0 && ok) {
    *error_number = errno;
    ok = false;
  }
  file->fd = -1;  // closed above, whatever close answered
  Discard(file);
  return ok;
}

bool ReadWholeFile(const std::string& host_path, std::string* bytes,
                   int* error_number) {
  bytes->clear();
  int fd =
      OpenRegular(host_path, RulesFor(OpenMode::kReadDenyNone), error_number);
  if (fd < 0) return false;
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
