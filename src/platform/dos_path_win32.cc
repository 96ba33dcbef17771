#include "platform/dos_path.h"

#include "platform/environment.h"
#include "platform/win32_support.h"

namespace platform {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\...", "\\server\share\..." and "\..." name their folder whatever the
// working directory; "C:FOO" and "FOO" do not.
bool IsAbsolute(std::string_view path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  return StartsWithDrive(path) && path.size() >= 3 && IsSeparator(path[2]);
}

std::optional<std::string> DriveFolder(char letter) {
  std::string variable = "KSRK_DRIVE_";
  variable += AsciiUpper(letter);
  return GetEnvironment(variable.c_str());
}

bool DriveExists(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(AsciiUpper(letter)), L':', L'\\',
                          L'\0'};
  return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WorkingDirectory() {
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return std::string();
  std::wstring folder(size, L'\0');
  DWORD length = GetCurrentDirectoryW(size, folder.data());
  folder.resize(length < size ? length : 0);
  return Narrow(folder);
}

// Where the folders of an absolute path start: after "C:\", after
// "\\server\share\", after "\".
size_t FirstFolderStart(const std::string& path) {
  if (StartsWithDrive(path)) return 3;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t server = path.find_first_of("\\/", 2);
    if (server == std::string::npos) return path.size();
    size_t share = path.find_first_of("\\/", server + 1);
    return share == std::string::npos ? path.size() : share + 1;
  }
  return 1;
}

}  // namespace

// Windows knows drive letters, backslashes and names in any case itself: a
// DOS path is a path of the system as it stands. Only a drive that
// KSRK_DRIVE_<letter> maps to a folder (a board copied elsewhere) changes.
std::string HostPathFor(std::string_view dos_path) {
  std::string path(dos_path.substr(0, kMaxDosPath));
  if (StartsWithDrive(path)) {
    if (std::optional<std::string> folder = DriveFolder(path[0])) {
      path.replace(0, 2, *folder);
    }
  }
  // A name holding a NUL names no file; the system's calls would see it
  // cut.
  size_t nul = path.find('\0');
  if (nul != std::string::npos) path.resize(nul);
  return path;
}

bool HoldsNul(std::string_view dos_path) {
  return dos_path.substr(0, kMaxDosPath).find('\0') != std::string_view::npos;
}

HostPathReport ReportHostPath(std::string_view dos_path) {
  HostPathReport report;
  report.cut = dos_path.size() > kMaxDosPath;
  report.holdsNul = HoldsNul(dos_path);
  std::string_view used = dos_path.substr(0, kMaxDosPath);
  if (StartsWithDrive(used) && !DriveFolder(used[0]) && !DriveExists(used[0])) {
    report.unmappedDrive = AsciiUpper(used[0]);
  }
  report.hostPath = HostPathFor(used);
  if (!IsAbsolute(report.hostPath) && !StartsWithDrive(report.hostPath)) {
    std::string working = WorkingDirectory();
    if (!working.empty()) {
      if (!IsSeparator(working.back())) working += '\\';
      report.hostPath = working + report.hostPath;
    }
  }
  // The folders from the top down; the first one missing is the one to
  // make (or to spell right).
  if (!IsAbsolute(report.hostPath)) return report;
  size_t separator =
      report.hostPath.find_first_of("\\/", FirstFolderStart(report.hostPath));
  while (separator != std::string::npos) {
    std::string folder = report.hostPath.substr(0, separator);
    if (!FolderExists(folder)) {
      report.missingFolder = folder;
      break;
    }
    separator = report.hostPath.find_first_of("\\/", separator + 1);
  }
  return report;
}

}  // namespace platform
