#include "console/diagnostics.h"

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/file.h"

namespace console {
namespace {

// Bytes as they stand, but a control character (the placeholder's NUL
// above all) would garble the sysop's terminal or log.
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return shown;
}

std::string_view Verb(io::FileOperation operation) {
  switch (operation) {
    case io::FileOperation::kOpening:
      return "open";
    case io::FileOperation::kReading:
      return "read";
    case io::FileOperation::kWriting:
      return "write";
  }
  return "use";
}

// The BBS files are named by their file name, the path following; the
// others by what they are and their path.
std::string FileNamed(const io::FileError& error, bool* path_follows) {
  *path_follows = true;
  switch (error.kind) {
    case io::FileKind::kConfiguration:
      return "CONFIG.KS";
    case io::FileKind::kSystem:
      return "SYSTEM.DAT";
    case io::FileKind::kUsers:
      return "USERS.DAT";
    case io::FileKind::kHistory:
      return "HISTORY.DAT";
    case io::FileKind::kListFile:
    case io::FileKind::kTemplate:
    case io::FileKind::kBulletin:
      break;
  }
  *path_follows = false;
  std::string what = error.kind == io::FileKind::kListFile   ? "list file "
                     : error.kind == io::FileKind::kTemplate ? "template "
                                                             : "bulletin ";
  return what + Shown(error.path);
}

// A failure without an errno is a file that ended too early.
std::string ShortFileText(io::FileKind kind) {
  return kind == io::FileKind::kConfiguration || kind == io::FileKind::kSystem
             ? "the file is shorter than its record"
             : "the file ends inside a record";
}

std::string Cause(const io::FileError& error,
                  const platform::HostPathReport& host) {
  if (host.holdsNul) return "the path holds a NUL character";
  if (host.unmappedDrive != 0) {
    std::string drive(1, host.unmappedDrive);
    return "drive " + drive + ": is not mapped (set KSRK_DRIVE_" + drive + ")";
  }
  const bool opening = error.operation == io::FileOperation::kOpening;
  if (error.errorNumber == io::kBulletinIsTheTemplate) {
    return "the bulletin is the template itself";
  }
  if (opening && error.errorNumber == platform::kLockConflict) {
    return "held by another process's lock (" + std::to_string(error.attempts) +
           (error.attempts == 1 ? " attempt)" : " attempts)");
  }
  std::string cause;
  if (error.errorNumber == 0) {
    cause = ShortFileText(error.kind);
  } else if (opening && error.errorNumber == EINVAL) {
    cause = "not a regular file";  // a device or a fifo stands there
  } else {
    cause = std::strerror(error.errorNumber);
  }
  if (error.errorNumber == ENOENT && !host.missingFolder.empty()) {
    cause += " (no folder " + Shown(host.missingFolder) + ")";
  }
  // A template or bulletin path is held cut already (to 79 characters, as
  // the job's fields are), so one that long may have been longer.
  if (host.cut) {
    cause += "; the DOS path was cut to 79 characters";
  } else if (error.path.size() == platform::kMaxDosPath) {
    cause += "; the DOS path has 79 characters, where a longer one is cut";
  }
  return cause;
}

}  // namespace

std::string FileErrorDiagnostic(const io::FileError& error) {
  const platform::HostPathReport host = platform::ReportHostPath(error.path);
  bool path_follows = false;
  std::string line = "ksrk: cannot ";
  line += Verb(error.operation);
  line += ' ';
  line += FileNamed(error, &path_follows);
  if (path_follows) line += ": " + Shown(error.path);
  if (host.unmappedDrive == 0 && !host.holdsNul &&
      host.hostPath != error.path) {
    line += " is " + Shown(host.hostPath);
  }
  line += ": ";
  line += Cause(error, host);
  return line;
}

std::string BadOptionDiagnostic(std::string_view quoted,
                                std::string_view hint) {
  std::string line = "ksrk: bad option \"" + Shown(quoted) + "\"";
  if (!hint.empty()) {
    line += ": ";
    line += hint;
  }
  return line;
}

}  // namespace console
