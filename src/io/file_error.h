#pragma once

// The failures that end a run. Every one derives from Failure, and so from
// std::exception: a file that cannot be opened, read or written throws a
// FileError that says which file, what failed, the path as the run held it,
// the host path it became and the errno; a failure that no file message
// covers (closing a file, testing for the end of a file, writing to the
// console) throws an IoFailure. The layers above add the run's own ends (a
// bad option, a refusal) to the family. Only the top of the program
// catches them: the operation that meets a failure never returns.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace io {

// The file a file error concerns.
enum class FileKind : uint8_t {
  kConfiguration = 1,
  kSystem = 2,
  kUsers = 3,
  kHistory = 4,
  kListFile = 5,
  kTemplate = 6,
  kBulletin = 7,
};

// What failed.
enum class FileOperation : uint8_t {
  kOpening = 1,
  kReading = 2,
  kWriting = 3,
};

// The error number of a bulletin that cannot be opened because it is the
// template of its own job (the same file, or a link to it): writing it
// would destroy what is being read. No errno has that meaning.
inline constexpr int kBulletinIsTheTemplate = -1;

// The root of every failure that ends a run or a mode.
class Failure : public std::exception {
 public:
  const char* what() const noexcept override { return "ksrk failure"; }
};

struct FileError : Failure {
  FileError() = default;
  FileError(FileKind kind, FileOperation operation, std::string path,
            int error_number = 0, int attempts = 0);

  FileKind kind = FileKind::kConfiguration;
  FileOperation operation = FileOperation::kOpening;
  std::string path;      // as the run held it, before any cut or mapping
  std::string hostPath;  // the Linux path that path stands for
  int errorNumber = 0;   // 0 when the failure has none (a short record)
  int attempts = 0;      // the attempts an open made; 0 for reads and writes
};

struct IoFailure : Failure {
  explicit IoFailure(int error_number = 0) : errorNumber(error_number) {}
  int errorNumber = 0;
};

[[noreturn]] inline void ThrowFileError(FileKind kind, FileOperation operation,
                                        std::string_view path,
                                        int error_number) {
  throw FileError(kind, operation, std::string(path), error_number);
}

[[noreturn]] inline void ThrowIoFailure(int error_number) {
  throw IoFailure(error_number);
}

}  // namespace io
