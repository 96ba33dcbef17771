#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

std::string HostPathFor(std::string_view dos_path) {
  std::string path(dos_path.substr(0, 79));
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool TryOpen(std::string_view dos_path, OpenMode mode, File* file,
             int* error_number) {
  std::string path = HostPathFor(dos_path);
  bool write = mode == OpenMode::kWriteDenyAll || mode == OpenMode::kCreate;
  int flags = write ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY;
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error_number = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error_number = EISDIR;
    ::close(fd);
    return false;
  }
  file->fd = fd;
  file->buffer.reset(new char[kBufferSize]);
  file->begin = file->end = 0;
  file->writing = write;
  return true;
}

namespace {
bool Fill(File* file, int* error_number) {
  file->begin = 0;
  file->end = 0;
  for (;;) {
    ssize_t got = ::read(file->fd, file->buffer.get(), kBufferSize);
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

bool Flush(File* file, int* error_number) {
  size_t done = 0;
  while (done < file->end) {
    ssize_t put = ::write(file->fd, file->buffer.get() + done, file->end - done);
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
}  // namespace

long ReadBytes(File* file, char* destination, size_t n, int* error_number) {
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
  if (file->begin == file->end) {
    if (!Fill(file, error_number)) return -2;
    if (file->end == 0) return -1;
  }
  return static_cast<unsigned char>(file->buffer[file->begin]);
}

bool WriteBytes(File* file, const char* data, size_t n, int* error_number) {
  while (n > 0) {
    if (file->end == kBufferSize && !Flush(file, error_number)) return false;
    size_t take = kBufferSize - file->end;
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
  if (file->writing && !Flush(file, error_number)) ok = false;
  if (file->fd >= 0 && ::close(file->fd) != 0 && ok) {
    *error_number = errno;
    ok = false;
  }
  file->fd = -1;
  file->buffer.reset();
  return ok;
}

}  // namespace platform
