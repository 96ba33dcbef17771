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

// The next records of size bytes from the read position, for a pass that
// visits every record in file order: the whole records that the file's
// buffer holds, read in place and valid until the next read of the file, or
// else the one record that runs across a refill, copied into across (size
// bytes). Empty at the end of the file. A last record only partly there is
// a reading error for kind, reported once the records before it have been
// handed out; a failed read ends the run as an unexpected input/output
// failure.
std::string_view NextRecords(platform::File* file, console::FileKind kind,
                             unsigned char* across, size_t size);

}  // namespace bbsdata
