#pragma once

// The io layer: files by their kind, as the run uses them: opening with
// the sharing mode and retries (here), text lines (text_file.h), record
// files (record_file.h), and the failures it throws (file_error.h). It uses
// the platform and text layers.
//
// Every file the program opens goes through an Opener: with file sharing,
// each kind of file is opened with the access and sharing mode that suits
// its use, and a failed open is tried again until the retry count's
// attempts have failed. An attempt that met another process's lock waits a
// moment before the next, so that the other process has time to let go;
// any other failure is tried again at once.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "io/file_error.h"
#include "platform/file.h"
#include "platform/process_end.h"

namespace io {

// The file system as the opens see it: one attempt to open a DOS path in a
// mode, as platform::TryOpen makes it. The run hands down its own (the
// session's Env); a test passes one that counts the attempts or changes
// the situation between two of them.
class Files {
 public:
  virtual ~Files() = default;
  // One attempt: true with *file open, or false with *error_number set.
  virtual bool TryOpen(std::string_view dos_path, platform::OpenMode mode,
                       platform::File* file, int* error_number) = 0;
};

// The files of the platform itself.
Files& RealFiles();

// The open mode of a kind of file, with or without file sharing.
platform::OpenMode OpenModeFor(FileKind kind, bool sharing);

// A file opened by an Opener, with what a failure on it must tell.
struct OpenFile {
  platform::File file;
  FileKind kind = FileKind::kConfiguration;
  std::string path;  // as the run held it

  [[noreturn]] void Fail(FileOperation operation, int error_number) const {
    ThrowFileError(kind, operation, path, error_number);
  }
};

// An interrupt that came while an open waited for another process's lock:
// the run ends as at any interrupt, and can say what it was waiting for.
struct InterruptedWhileWaiting : platform::Interrupted {
  InterruptedWhileWaiting(FileKind kind, std::string path)
      : kind(kind), path(std::move(path)) {}
  FileKind kind;
  std::string path;  // as the run held it
};

struct Opener {
  // Attempts per open; a count below 1 makes one attempt.
  int16_t retryCount = 1;
  // Whether other processes' opens are kept apart by file locks: chooses
  // the open modes.
  bool sharing = true;
  // How long an attempt that met another process's lock waits before the
  // next one: with 1000 attempts, a lock is waited for up to about 10 s.
  std::chrono::milliseconds lockWait{10};
  // Told, with the file's kind and path, when an open starts to wait for
  // another process's lock (waiting true, once per open), and when that
  // open then succeeds (waiting false). Not told when the attempts run out:
  // the failure is thrown then.
  std::function<void(FileKind kind, std::string_view path, bool waiting)>
      lockWaitChanged;
  // Where the attempts go.
  Files* files = &RealFiles();

  // Opens path (its first 79 characters) as the given kind of file, making
  // up to retryCount attempts. Returns the file open at its start; when no
  // attempt succeeds, throws a FileError of opening with the errno of the
  // last attempt. A bulletin opens into its new file (see platform/file.h),
  // to be put in place by CommitOrThrow.
  OpenFile Open(std::string_view path, FileKind kind) const;
};

// Closes the file; a failure throws an IoFailure. A bulletin that was not
// committed is dropped: the old bulletin stays as it was.
void CloseOrThrow(OpenFile* file);

// Puts a bulletin in place once it is complete (platform::CommitFile); a
// failed write, flush or rename throws a FileError of writing, and the old
// bulletin then stays as it was.
void CommitOrThrow(OpenFile* file);

}  // namespace io
