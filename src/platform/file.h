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
//
// A bulletin is replaced whole or not at all: it is written into a new file
// beside the old one, named ".<name>.ksrk-XXXXXX", and only CommitFile, once
// everything is written and on the disk, renames that file over the old one,
// so that whoever opens the bulletin by its name gets the old one or the new
// one, never a part of either. Until then the old bulletin is held under a
// write lock (with sharing), and on every failure, an interrupt included,
// the new file is removed and the old bulletin stays as it was. Where no new
// file can take the old one's place (a bulletin with more than one hard
// link, a directory in which the program may not create a file) the bulletin
// is emptied under its lock and written in place.

#include <cerrno>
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
  kWriteDenyAll = 0x11,   // the bulletin: replaced under a write lock
  kReadWrite = 0x02,      // no sharing: record files, read and write
  kRead = 0x00,           // no sharing: text files, read only
  kCreate = 0x80,         // no sharing: the bulletin, replaced without a lock
};

// Gives back a file's buffer, which is memory of its own, mapped for the
// file while it is open.
struct BufferRelease {
  size_t capacity = 0;
  void operator()(char* bytes) const;
};

// How a bulletin that is being written takes the old one's place.
struct Replacement {
  // The new file, under its temporary name; empty when the bulletin is
  // written in place (or has been put in place).
  std::string temporaryPath;
  // The host path that the new file is renamed to: the bulletin's, or the
  // file that its symbolic links lead to.
  std::string targetPath;
  int lockedFd = -1;         // the old bulletin under its lock; -1: none
  bool keepsOwner = false;   // there was an old bulletin whose owner to keep
  unsigned permissions = 0;  // mode bits (07777) that the new file gets
  unsigned owner = 0;        // user and group ids of the old bulletin
  unsigned group = 0;
};

struct File {
  int fd = -1;
  std::unique_ptr<char[], BufferRelease> buffer;
  size_t capacity = 0;  // bytes the buffer holds
  size_t begin = 0;     // next unread byte in buffer
  size_t end = 0;       // bytes in buffer (reading) or to flush (writing)
  bool writing = false;
  Replacement replacement;  // a bulletin's (writing only)

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  // A file still open when it goes away (the run ended while it was in use)
  // is closed without writing what is buffered, and its lock goes with it;
  // a bulletin's new file is removed.
  ~File();
};

// The errno of an open that met another open's conflicting lock.
constexpr int kLockConflict = EAGAIN;

// One attempt to open dos_path (its first 79 characters) in mode. Returns
// false when the attempt fails: the path holds a NUL byte, the file is
// missing, something other than a regular file (a directory, a device, a
// fifo) stands at the path, the access is refused, or another open holds a
// conflicting lock (kLockConflict); *error_number then holds the errno. On
// success the file is positioned at its start. A file still open in *file is
// closed first, its buffer dropped.
//
// A bulletin (kWriteDenyAll, kCreate) opens for writing into its new file:
// the old bulletin, if there is one, must be a regular file that the
// program may write, and with kWriteDenyAll it is held under a write lock
// from here until the commit. A new file that cannot be created (a missing
// directory, a full disk) makes the attempt fail; a bulletin written in
// place is emptied only once its lock is held. Nothing the open leaves behind
// reaches the bulletin's name before CommitFile.
bool TryOpen(std::string_view dos_path, OpenMode mode, File* file,
             int* error_number);

// TryOpen for host_path, a path of this system used as it stands (no DOS
// path rules): for the program's own files, which a sysop names by their
// Linux paths.
bool TryOpenHostPath(const std::string& host_path, OpenMode mode, File* file,
                     int* error_number);

// True when dos_path (its first 79 characters) names the file that file has
// open: the same path, another name of it (a hard link, a path that differs
// in case) or a symbolic link to it. False when nothing is there.
bool IsOpenAt(const File& file, std::string_view dos_path);

// True when error_number is that of an attempt that met another process's
// (or another open's) conflicting lock, or found that the bulletin it had
// locked was replaced meanwhile: waiting may let the next attempt through.
bool LockHeldElsewhere(int error_number);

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

// Puts a bulletin in place: writes what is buffered, gives the new file the
// old bulletin's permission bits (and, when the program runs as root, its
// owner and group; else its group where the user may), flushes it to the
// disk (fdatasync) and renames it over the old bulletin, which is then let
// go with its lock. A bulletin written in place is written out and flushed.
// Returns false with *error_number set when any step fails; the new file is
// then removed and the old bulletin is as it was. The file is closed in
// every case.
bool CommitFile(File* file, int* error_number);

// Closes. A file that was read is closed; a bulletin not committed is
// dropped as when the File goes away. Returns false with *error_number set
// when the close fails; the file is closed in every case.
bool CloseFile(File* file, int* error_number);

// A whole file's bytes for reading: mapped from the file where the system
// maps files, so that they are neither copied nor take memory of their
// own, else read into memory. For the program's own files that are written
// whole under another name and renamed into place, never changed where
// they stand: a mapped file that shrank would fail its reader.
class WholeFile {
 public:
  WholeFile() = default;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile();

  std::string_view bytes() const;

 private:
  friend bool MapWholeFile(const std::string& host_path, WholeFile* file,
                           int* error_number);
  const char* mapped_ = nullptr;  // the mapping, when there is one
  size_t mappedSize_ = 0;
  std::string read_;  // the bytes, where they were read instead
};

// The whole file at host_path (a path of this system as it stands, no
// lock) into *file, which holds nothing before. Fails as ReadWholeFile.
bool MapWholeFile(const std::string& host_path, WholeFile* file,
                  int* error_number);

// Reads the whole file at host_path, a path of this system used as it
// stands (no DOS path rules), without a lock: for the files a sysop names
// to be shown or converted. Returns false with *error_number set when the
// file cannot be opened or read: a directory gives EISDIR and anything else
// that is not a regular file (a device, a fifo) EINVAL.
bool ReadWholeFile(const std::string& host_path, std::string* bytes,
                   int* error_number);

}  // namespace platform
