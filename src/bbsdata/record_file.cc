#include "bbsdata/record_file.h"

#include "console/run_end.h"
#include "run/file_access.h"

namespace bbsdata {
namespace {

// Closes the file on the way to reporting a reading error, which ends the
// run; a failure to close would tell nothing more.
[[noreturn]] void ReportReadingError(platform::File* file,
                                     console::FileKind kind) {
  int ignored = 0;
  platform::CloseFile(file, &ignored);
  console::ReportFileError(console::FileOperation::kReading, kind);
}

}  // namespace

void ReadSingleRecord(std::string_view path, console::FileKind kind,
                      unsigned char* record, size_t size) {
  platform::File file;
  run::OpenWithRetries(&file, path, kind);
  int error_number = 0;
  long got = platform::ReadBytes(&file, reinterpret_cast<char*>(record), size,
                                 &error_number);
  if (got != static_cast<long>(size)) ReportReadingError(&file, kind);
  run::CloseOrEnd(&file);
}

bool ReadNextRecord(platform::File* file, console::FileKind kind,
                    unsigned char* record, size_t size) {
  int error_number = 0;
  int next = platform::PeekByte(file, &error_number);
  if (next == -1) return false;
  if (next == -2) {
    int ignored = 0;
    platform::CloseFile(file, &ignored);
    console::EndWithIoFailure(error_number);
  }
  long got = platform::ReadBytes(file, reinterpret_cast<char*>(record), size,
                                 &error_number);
  if (got != static_cast<long>(size)) ReportReadingError(file, kind);
  return true;
}

std::string_view NextRecords(platform::File* file, console::FileKind kind,
                             unsigned char* across, size_t size) {
  int error_number = 0;
  std::string_view buffered;
  if (!platform::BufferedBytes(file, &buffered, &error_number)) {
    int ignored = 0;
    platform::CloseFile(file, &ignored);
    console::EndWithIoFailure(error_number);
  }
  if (buffered.empty()) return buffered;
  const size_t whole = buffered.size() / size * size;
  if (whole > 0) {
    // The buffer is refilled only by the next read, so the consumed bytes
    // stay in place while the pass visits them.
    platform::ConsumeBytes(file, whole);
    return buffered.substr(0, whole);
  }
  long got = platform::ReadBytes(file, reinterpret_cast<char*>(across), size,
                                 &error_number);
  if (got != static_cast<long>(size)) ReportReadingError(file, kind);
  return std::string_view(reinterpret_cast<const char*>(across), size);
}

}  // namespace bbsdata
