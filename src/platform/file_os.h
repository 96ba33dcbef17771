#pragma once

// The system's half of a File, which file_posix.cc and file_win32.cc each
// define for their own system: filling a file's buffer from the file and
// writing it out. The buffered reading and writing above them
// (file_buffer.cc) is the same on every system. Only platform/ uses this.

#include "platform/file.h"

namespace platform {

// Refills the buffer of a file open for reading: begin and end then frame
// the bytes read (none at the end of the file). False with *error_number
// set when the read failed.
bool FillBuffer(File* file, int* error_number);

// Writes out what the buffer of a file open for writing holds. On a failure
// what was buffered is dropped, and *error_number says why.
bool FlushBuffer(File* file, int* error_number);

// Whether file is open, with its buffer, for writing (writing true) or
// reading; EBADF in *error_number when not.
bool IsOpenFor(const File* file, bool writing, int* error_number);

}  // namespace platform
