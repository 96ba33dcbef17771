/*
 * The folder operations through the wide Win32 calls: paths are widened on the way in, names
 * narrowed on the way out, and system errors turned into errno values.
 */
#include "platform/directory.h"

#include <algorithm>
#include <cerrno>

#include "platform/win32_support.h"

namespace platform {

bool MakeDirectory(const std::string& host_path, int* error_number) {
  const std::wstring wide = Widen(host_path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  // Read before GetFileAttributesW, which may replace the last error.
  const DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;
  }
  *error_number = ErrnoFor(error);
  return false;
}

bool ListDirectory(const std::string& host_path,
                   std::vector<std::string>* names, int* error_number) {
  names->clear();
  WIN32_FIND_DATAW found;
  // The search takes a pattern, not a folder: "C:\KS" becomes "C:\KS\*".
  const std::wstring pattern = Widen(host_path + "\\*");
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;  // an empty folder
    *error_number = error == ERROR_PATH_NOT_FOUND ? ENOENT : ErrnoFor(error);
    return false;
  }
  // FindFirstFileW has already filled found with the first entry, so the body runs before the next
  // is fetched.
  do {
    const std::string name = Narrow(found.cFileName);
    if (name != "." && name != "..") names->push_back(name);
  } while (FindNextFileW(search, &found));
  // FindNextFileW also fails at the normal end, with ERROR_NO_MORE_FILES; the code is read before
  // FindClose can change it.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    *error_number = ErrnoFor(error);
    return false;
  }
  std::sort(names->begin(), names->end());
  return true;
}

bool RemoveFile(const std::string& host_path, int* error_number) {
  if (DeleteFileW(Widen(host_path).c_str())) return true;
  *error_number = LastErrno();
  return false;
}

}  // namespace platform
