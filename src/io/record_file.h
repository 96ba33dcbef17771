#pragma once

// Reading the BBS's fixed-size record files through the file's buffer.

#include <cstddef>
#include <string_view>

#include "io/opener.h"

namespace io {

// Opens path as a file of the given kind, reads its first record of size
// bytes into record and closes it; bytes after the first record are never
// read. A file shorter than one record throws a FileError of reading; a
// failed open or close throws as Opener::Open and CloseOrThrow do.
void ReadSingleRecord(const Opener& opener, std::string_view path,
                      FileKind kind, unsigned char* record, size_t size);

// The next records of size bytes from the read position, for a pass that
// visits every record in file order: the whole records that the file's
// buffer holds, read in place and valid until the next read of the file, or
// else the one record that runs across a refill, copied into across (size
// bytes). Empty at the end of the file. A last record only partly there
// throws a FileError of reading once the records before it have been
// handed out; a failed read throws an IoFailure.
std::string_view NextRecords(OpenFile* file, unsigned char* across,
                             size_t size);

}  // namespace io
