#pragma once

// The platform layer: the raw operations of the operating system, and
// nothing of the program's own: files and locks (here), DOS paths, the
// clock, the environment, the raw terminal and signals. It uses only the
// text layer.
//
// Files as the program uses them: opened whole through a DOS path with an
// access-and-sharing mode, read or written through a buffer, closed.
// Expected outcomes (a missing file, a lock held elsewhere) are return
// values; an unexpected failure is reported with its errno for the caller to
// end the run with.
//
// The sharing modes are open file description locks on the whole file, so
// they keep apart other processes and other opens of this one alike: a read
// lock lets others read but not write, a write lock keeps everybody else out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_path.h"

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

// Gives back a file's buffer, which is memory of its own, mapped for the
// file while it is open.
struct BufferRelease {
  size_t capacity = 0;
  void operator()(char* bytes) const;
};

struct File {
  int fd = -1;
  std::unique_ptr<char[], BufferRelease> buffer;
  size_t capacity = 0;  // bytes the buffer holds
  size_t begin = 0;     // next unread byte in buffer
  size_t end = 0;       // bytes in buffer (reading) or to flush (writing)
  bool writing = false;

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  // A file still open when it goes away (the run ended while it was in use)
  // is closed without writing what is buffered, and its lock goes with it.
  ~File();
};

// One attempt to open dos_path (its first 79 characters) in mode. Returns
// false when the attempt fails: the path holds a NUL byte, the file is
// missing, something other than a regular file (a directory, a device, a
// fifo) stands at the path, the access is refused, or another open holds a
// conflicting lock; *error_number then holds the errno. On success the file
// is positioned at its start; a file created for writing is empty, and was
// only emptied once its write lock was held. A file still open in *file is
// closed first, its buffer dropped.
bool TryOpen(std::string_view dos_path, OpenMode mode, File* file,
             int* error_number);

// Reads up to n bytes. Returns the count read (0 at the end of the file) or
// -1 with *error_number set.
long ReadBytes(File* file, char* destination, size_t n, int* error_number);

// The next byte without consuming it: 0-255, -1 at the end of the file, or
// -2 with *error_number set.
int PeekByte(File* file, int* error_number);

// The unread bytes that the buffer holds, refilled first when none are left,
// so that callers can scan them in place rather than copy them a byte at a
// time. Returns false with *error_number set when the read failed; at the
// end of the file *bytes is empty. The view is valid until the next call on
// the file.
bool BufferedBytes(File* file, std::string_view* bytes, int* error_number);

// Marks the first n of the bytes that BufferedBytes showed as read (n at
// most their count).
void ConsumeBytes(File* file, size_t n);

// Buffered write. Returns false with *error_number set (ENOSPC for a full
// disk) when the data could not be written.
bool WriteBytes(File* file, const char* data, size_t n, int* error_number);

// Writes what is buffered and closes. Returns false with *error_number set
// when either fails; the file is closed in every case.
bool CloseFile(File* file, int* error_number);

// Reads the whole file at host_path, a path of this system used as it
// stands (no DOS path rules), without a lock: for the files a sysop names
// to be shown or converted. Returns false with *error_number set when the
// file cannot be opened or read: a directory gives EISDIR and anything else
// that is not a regular file (a device, a fifo) EINVAL.
bool ReadWholeFile(const std::string& host_path, std::string* bytes,
                   int* error_number);

}  // namespace platform
