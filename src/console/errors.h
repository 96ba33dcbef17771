#pragma once

// File errors, bad parameters and the orderly stop. Each of these ends the
// run; none returns.

#include <cstdint>
#include <string_view>

namespace console {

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

// Shows "Error opening ", "Error reading from " or "Error writing to "
// followed by the file's text on the status line in light red, then stops.
[[noreturn]] void ReportFileError(FileOperation operation, FileKind kind);

// Writes "! "<quoted>" - bad option/parameter specified." at the cursor in
// light red, a line end, and ends the run with exit code 0.
[[noreturn]] void ReportBadOption(std::string_view quoted);

// Places the cursor at window position 1,15 below the panel and ends the run
// with exit code 0.
[[noreturn]] void StopProgram();

}  // namespace console
