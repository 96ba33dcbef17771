#include "run/file_access.h"

#include <cstdint>

#include "console/run_end.h"
#include "platform/sharing.h"
#include "run/settings.h"

namespace run {

platform::OpenMode OpenModeFor(console::FileKind kind, bool sharing) {
  using console::FileKind;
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

void OpenWithRetries(platform::File* file, std::string_view path,
                     console::FileKind kind) {
  platform::OpenMode mode = OpenModeFor(kind, platform::SharingInstalled());
  std::string_view bound = path.substr(0, platform::kMaxDosPath);
  // The run never sets fewer than one attempt; should it hold no positive
  // count all the same, one attempt is made rather than 65536 or endless.
  int16_t allowed = g_settings.retryCount < 1 ? 1 : g_settings.retryCount;
  // Attempts follow each other at once: another node's lock on a BBS file
  // is held for moments only.
  uint16_t attempts = 0;
  for (;;) {
    int error_number = 0;
    if (platform::TryOpen(bound, mode, file, &error_number)) return;
    ++attempts;
    if (attempts == allowed) break;
  }
  console::ReportFileError(console::FileOperation::kOpening, kind);
}

void CloseOrEnd(platform::File* file) {
  int error_number = 0;
  if (!platform::CloseFile(file, &error_number)) {
    console::EndWithIoFailure(error_number);
  }
}

}  // namespace run
