#include "io/record_file.h"

#include "io/file_error.h"

namespace io {

void ReadSingleRecord(const Opener& opener, std::string_view path,
                      FileKind kind, unsigned char* record, size_t size) {
  OpenFile file = opener.Open(path, kind);
  int error_number = 0;
  long got = platform::ReadBytes(&file.file, reinterpret_cast<char*>(record),
                                 size, &error_number);
  // The file is closed on the way out whatever failed; a failure to close
  // would tell nothing more.
  if (got != static_cast<long>(size)) {
    file.Fail(FileOperation::kReading, got < 0 ? error_number : 0);
  }
  CloseOrThrow(&file);
}

std::string_view NextRecords(OpenFile* file, unsigned char* across,
                             size_t size) {
  int error_number = 0;
  std::string_view buffered;
  if (!platform::BufferedBytes(&file->file, &buffered, &error_number)) {
    ThrowIoFailure(error_number);
  }
  if (buffered.empty()) return buffered;
  const size_t whole = buffered.size() / size * size;
  if (whole > 0) {
    // The buffer is refilled only by the next read, so the consumed bytes
    // stay in place while the pass visits them.
    platform::ConsumeBytes(&file->file, whole);
    return buffered.substr(0, whole);
  }
  long got = platform::ReadBytes(&file->file, reinterpret_cast<char*>(across),
                                 size, &error_number);
  if (got != static_cast<long>(size)) {
    file->Fail(FileOperation::kReading, got < 0 ? error_number : 0);
  }
  return std::string_view(reinterpret_cast<const char*>(across), size);
}

}  // namespace io
