#include "io/opener.h"

#include "platform/clock.h"

namespace io {
namespace {

class PlatformFiles : public Files {
 public:
  bool TryOpen(std::string_view dos_path, platform::OpenMode mode,
               platform::File* file, int* error_number) override {
    return platform::TryOpen(dos_path, mode, file, error_number);
  }
};

}  // namespace

Files& RealFiles() {
  static PlatformFiles files;
  return files;
}

platform::OpenMode OpenModeFor(FileKind kind, bool sharing) {
  using platform::OpenMode;
  switch (kind) {
    case FileKind::kConfiguration:
    case FileKind::kSystem:
      return sharing ? OpenMode::kReadDenyWrite : OpenMode::kReadWrite;
    case FileKind::kUsers:
    case FileKind::kHistory:
      return sharing ? OpenMode::kReadDenyNone : OpenMode::kReadWrite;
    case FileKind::kListFile:
    case FileKind::kTemplate:
      return sharing ? OpenMode::kReadDenyWrite : OpenMode::kRead;
    case FileKind::kBulletin:
      return sharing ? OpenMode::kWriteDenyAll : OpenMode::kCreate;
  }
  return OpenMode::kRead;
}

OpenFile Opener::Open(std::string_view path, FileKind kind) const {
  OpenFile opened;
  opened.kind = kind;
  opened.path = std::string(path);
  platform::OpenMode mode = OpenModeFor(kind, sharing);
  std::string_view bound = path.substr(0, platform::kMaxDosPath);
  // Should the count not be positive, one attempt is made rather than
  // 65536 or endless.
  const int allowed = retryCount < 1 ? 1 : retryCount;
  int error_number = 0;
  bool waiting = false;
  for (int attempt = 0; attempt < allowed; ++attempt) {
    if (files->TryOpen(bound, mode, &opened.file, &error_number)) {
      if (waiting && lockWaitChanged) lockWaitChanged(kind, path, false);
      return opened;
    }
    // A missing file is looked for again at once; a lock is given time to
    // go, but the last attempt has nothing to wait for.
    if (!platform::LockHeldElsewhere(error_number) || attempt + 1 == allowed) {
      continue;
    }
    if (!waiting && lockWaitChanged) lockWaitChanged(kind, path, true);
    waiting = true;
    platform::Pause(lockWait);
    // The sysop who stops a run that waits ends it in order, as at any
    // other step.
    if (platform::TakeInterrupt()) {
      throw InterruptedWhileWaiting(kind, opened.path);
    }
  }
  throw FileError(kind, FileOperation::kOpening, opened.path, error_number,
                  allowed);
}

void CommitOrThrow(OpenFile* file) {
  int error_number = 0;
  if (!platform::CommitFile(&file->file, &error_number)) {
    file->Fail(FileOperation::kWriting, error_number);
  }
}

void CloseOrThrow(OpenFile* file) {
  int error_number = 0;
  if (!platform::CloseFile(&file->file, &error_number)) {
    ThrowIoFailure(error_number);
  }
}

}  // namespace io
