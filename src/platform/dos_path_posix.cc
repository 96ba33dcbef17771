#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "text/characters.h"

namespace platform {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (text::UpperCaseChar(a[i]) != text::UpperCaseChar(b[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of directory that matches name case-insensitively and comes
// first in byte order of the names; empty when none does or the directory
// cannot be read.
std::string FindIgnoringCase(const std::string& directory,
                             std::string_view name) {
  std::string best;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate(entry->d_name);
    if (!SameIgnoringCase(candidate, name)) continue;
    // std::string compares as unsigned bytes.
    if (best.empty() || candidate.compare(best) < 0) best = candidate;
  }
  ::closedir(dir);
  return best;
}

// Looks up every component of path that does not exist exactly; stops at
// the first one that matches nothing, since nothing below it exists.
std::string ResolveComponents(const std::string& path) {
  std::string resolved;
  size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    size_t stop = slash == std::string::npos ? path.size() : slash;
    std::string_view component(path.data() + start, stop - start);
    // A name holding a NUL names no file; the host calls would see it cut.
    if (component.find('\0') != std::string_view::npos) {
      return resolved + path.substr(start);
    }
    std::string exact = resolved + std::string(component);
    if (component.empty() || Exists(exact)) {
      resolved = exact;
    } else {
      std::string found =
          FindIgnoringCase(resolved.empty() ? "." : resolved, component);
      if (found.empty()) return resolved + path.substr(start);
      resolved += found;
    }
    if (slash == std::string::npos) break;
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

}  // namespace

HostPathReport ReportHostPath(std::string_view dos_path) {
  HostPathReport report;
  report.cut = dos_path.size() > kMaxDosPath;
  report.holdsNul = HoldsNul(dos_path);
  std::string_view used = dos_path.substr(0, kMaxDosPath);
  if (used.size() >= 2 && text::IsLetter(used[0]) && used[1] == ':') {
    std::string variable = "KSRK_DRIVE_";
    variable += text::UpperCaseChar(used[0]);
    if (std::getenv(variable.c_str()) == nullptr) {
      report.unmappedDrive = text::UpperCaseChar(used[0]);
    }
  }
  report.hostPath = HostPathFor(used);
  if (!report.hostPath.empty() && report.hostPath[0] != '/') {
    char* working = ::getcwd(nullptr, 0);
    if (working != nullptr) {
      report.hostPath = std::string(working) + "/" + report.hostPath;
      std::free(working);
    }
  }
  // The folders from the top down; the first one missing is the one to
  // make (or to spell right).
  size_t slash = report.hostPath.find('/', 1);
  while (slash != std::string::npos) {
    std::string folder = report.hostPath.substr(0, slash);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
      report.missingFolder = folder;
      break;
    }
    slash = report.hostPath.find('/', slash + 1);
  }
  return report;
}

bool HoldsNul(std::string_view dos_path) {
  return dos_path.substr(0, kMaxDosPath).find('\0') != std::string_view::npos;
}

std::string HostPathFor(std::string_view dos_path) {
  std::string path(dos_path.substr(0, kMaxDosPath));
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.size() >= 2 && text::IsLetter(path[0]) && path[1] == ':') {
    std::string variable = "KSRK_DRIVE_";
    variable += text::UpperCaseChar(path[0]);
    if (const char* drive = std::getenv(variable.c_str())) {
      path.replace(0, 2, drive);
    }
  }
  return ResolveComponents(path);
}

}  // namespace platform
