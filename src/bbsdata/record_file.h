#pragma once

// Reading the BBS's fixed-size record files through the file's buffer, one
// record at a time. Every failure reports and ends the run.

#include <cstddef>
#include <string_view>

#include "console/errors.h"
#include "platform/file.h"

namespace bbsdata {

// Opens path as a file of the given kind, reads its first record of size
// bytes into record and closes it; bytes after the first record are never
// read. A file shorter than one record is a reading error for kind.
void ReadSingleRecord(std::string_view path, console::FileKind kind,
                      unsigned char* record, size_t size);

// Reads the next record of size bytes into record. Returns false when the
// read position is at the end of the file. A last record that is only partly
// there is still attempted and reported as a reading error for kind; a
// failing end-of-file test ends the run as an unexpected input/output
// failure.
bool ReadNextRecord(platform::File* file, console::FileKind kind,
                    unsigned char* record, size_t size);

// The bytes of whole records that the file's buffer holds, refilled when it
// holds none: empty at the end of the file. A failed read ends the run as an
// unexpected input/output failure.
std::string_view BufferedRecordBytes(platform::File* file);

// Copies the record that runs on past the buffer into record (size bytes).
// A record that the file's end cuts short is a reading error for kind.
void ReadRecordAcrossRefill(platform::File* file, console::FileKind kind,
                            unsigned char* record, size_t size);

// Calls visit(bytes) for each record of kSize bytes from the read position to
// the end of the file, in file order. Whole records are visited in place in
// the file's buffer; only one that runs across a refill is copied. A last
// record only partly there is a reading error for kind, reported once every
// record before it has been visited.
template <size_t kSize, typename Visit>
void VisitEveryRecord(platform::File* file, console::FileKind kind,
                      Visit visit) {
  unsigned char across[kSize];
  for (;;) {
    std::string_view buffered = BufferedRecordBytes(file);
    if (buffered.empty()) return;
    const unsigned char* bytes =
        reinterpret_cast<const unsigned char*>(buffered.data());
    const size_t whole = buffered.size() / kSize;
    // The buffer is refilled only by the next read, so the consumed bytes
    // stay in place while they are visited.
    platform::ConsumeBytes(file, whole * kSize);
    for (size_t i = 0; i < whole; ++i) visit(bytes + i * kSize);
    if (whole * kSize < buffered.size()) {
      ReadRecordAcrossRefill(file, kind, across, kSize);
      visit(static_cast<const unsigned char*>(across));
    }
  }
}

}  // namespace bbsdata
