#include "run/file_access.h"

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
  std::string_view bound = path.substr(0, 79);
  uint16_t attempts = 0;
  for (;;) {
    int error_number = 0;
    if (platform::TryOpen(bound, mode, file, &error_number)) return;
    ++attempts;
    if (attempts == static_cast<uint16_t>(g_settings.retryCount)) break;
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
