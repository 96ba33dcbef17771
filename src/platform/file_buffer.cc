// Reading and writing a File through its buffer, the same on every system:
// the system's half (file_os.h) only fills the buffer and writes it out.

#include <cerrno>
#include <cstring>

#include "platform/file.h"
#include "platform/file_os.h"

namespace platform {

// A closed or moved-from File has fd -1 and fails here, as does one opened for the other
// direction.
bool IsOpenFor(const File* file, bool writing, int* error_number) {
  if (file->fd >= 0 && file->buffer != nullptr && file->writing == writing) {
    return true;
  }
  *error_number = EBADF;
  return false;
}

long ReadBytes(File* file, char* destination, size_t n, int* error_number) {
  if (!IsOpenFor(file, false, error_number)) return -1;
  size_t copied = 0;
  while (copied < n) {
    if (file->begin == file->end) {
      if (!FillBuffer(file, error_number)) return -1;
      // Still empty after a successful refill means the end of the file, so the count may fall
      // short of n.
      if (file->end == file->begin) break;
    }
    size_t take = file->end - file->begin;
    // With 10 bytes buffered and 25 wanted, this turn takes 10 and the next refills for the other
    // 15.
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
    if (!FillBuffer(file, error_number)) return -2;
    if (file->end == file->begin) return -1;
  }
  // Unsigned, so that a byte 0xFF gives 255 and not the -1 of the end.
  return static_cast<unsigned char>(file->buffer[file->begin]);
}

bool BufferedBytes(File* file, std::string_view* bytes, int* error_number) {
  *bytes = std::string_view();
  if (!IsOpenFor(file, false, error_number)) return false;
  // Refilled only once drained, since a refill overwrites the buffer from its start.
  if (file->begin == file->end && !FillBuffer(file, error_number)) {
    return false;
  }
  *bytes = std::string_view(file->buffer.get() + file->begin,
                            file->end - file->begin);
  return true;
}

void ConsumeBytes(File* file, size_t n) {
  size_t left = file->end - file->begin;
  // Capped, so that begin never passes end.
  file->begin += n < left ? n : left;
}

bool WriteBytes(File* file, const char* data, size_t n, int* error_number) {
  if (!IsOpenFor(file, true, error_number)) return false;
  while (n > 0) {
    // Flushed only when more data follows: bytes that just fill the buffer stay there until the
    // next write or the commit, and a failure may concern earlier calls' data.
    if (file->end == file->capacity && !FlushBuffer(file, error_number)) {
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

}  // namespace platform
