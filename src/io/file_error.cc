/*
 * Builds the error that reports a failed file operation, with both forms of the path.
 */
#include "io/file_error.h"

#include <utility>

#include "platform/dos_path.h"

namespace io {

// The parameter has been moved from by then, so hostPath is made from the member path, which must
// stay declared before it.
FileError::FileError(FileKind kind, FileOperation operation, std::string path,
                     int error_number, int attempts)
    : kind(kind),
      operation(operation),
      path(std::move(path)),
      hostPath(platform::HostPathFor(this->path)),
      errorNumber(error_number),
      attempts(attempts) {}

}  // namespace io
