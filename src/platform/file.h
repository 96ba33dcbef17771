#pragma once

// Files as the program uses them: opened whole through a DOS path with an
// access-and-sharing mode, read or written through a buffer, closed.
// Expected outcomes (a missing file, a lock held elsewhere) are return
// values; an unexpected failure is reported with its errno for the caller to
// end the run with.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The DOS open modes the program uses: bits 0-2 access, bits 4-6 sharing.
enum class OpenMode : uint8_t {
  kReadDenyWrite = 0x20,  // read-only open and a read lock
  kReadDenyNone = 0x40,   // read-only open, no lock
  kWriteDenyAll = 0x11,   // create, write lock, then truncate
  kReadWrite = 0x02,      // no sharing: record files, read and write
  kRead = 0x00,           // no sharing: text files, read only
  kCreate = 0x80,         // no sharing: the bulletin, created and truncated
};

struct File {
  int fd = -1;
  std::unique_ptr<char[]> buffer;
  size_t begin = 0;  // next unread byte in buffer
  size_t end = 0;    // bytes in buffer (reading) or to flush (writing)
  bool writing = false;
};

// The host path for a DOS path: cut to 79 characters, backslashes to
// slashes, a leading drive "X:" replaced by $KSRK_DRIVE_X when set, and each
// component found case-insensitively where it does not exist exactly.
std::string HostPathFor(std::string_view dos_path);

// One attempt to open dos_path in mode. Returns false when the attempt fails
// (missing, not a regular file, refused, or a conflicting lock held by
// another open); *error_number then holds the errno.
bool TryOpen(std::string_view dos_path, OpenMode mode, File* file,
             int* error_number);

// Reads up to n bytes. Returns the count read (0 at the end of the file) or
// -1 with *error_number set.
long ReadBytes(File* file, char* destination, size_t n, int* error_number);

// The next byte without consuming it: 0-255, -1 at the end of the file, or
// -2 with *error_number set.
int PeekByte(File* file, int* error_number);

// Buffered write. Returns false with *error_number set when the data could
// not be written.
bool WriteBytes(File* file, const char* data, size_t n, int* error_number);

// Writes what is buffered and closes. Returns false with *error_number set
// when either fails; the file is closed in every case.
bool CloseFile(File* file, int* error_number);

}  // namespace platform
