/*
 * Creates, lists and prunes folders through POSIX calls; a failure hands back the errno of the
 * call that failed, and success leaves *error_number untouched.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

bool MakeDirectory(const std::string& host_path, int* error_number) {
  if (::mkdir(host_path.c_str(), 0777) == 0) return true;
  // Saved first, since stat may overwrite errno. A plain file of that name gives EEXIST too, hence
  // the S_ISDIR check.
  const int error = errno;
  struct stat there;
  if (error == EEXIST && ::stat(host_path.c_str(), &there) == 0 &&
      S_ISDIR(there.st_mode)) {
    return true;
  }
  *error_number = error;
  return false;
}

bool ListDirectory(const std::string& host_path,
                   std::vector<std::string>* names, int* error_number) {
  names->clear();
  DIR* dir = ::opendir(host_path.c_str());
  if (dir == nullptr) {
    *error_number = errno;
    return false;
  }
  for (;;) {
    // readdir returns null both at the end and on failure; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    if (std::strcmp(entry->d_name, ".") == 0 ||
        std::strcmp(entry->d_name, "..") == 0) {
      continue;
    }
    names->emplace_back(entry->d_name);
  }
  // Taken before closedir, which can change errno.
  const int error = errno;
  ::closedir(dir);
  if (error != 0) {
    *error_number = error;
    return false;
  }
  std::sort(names->begin(), names->end());
  return true;
}

bool RemoveFile(const std::string& host_path, int* error_number) {
  if (::unlink(host_path.c_str()) == 0) return true;
  *error_number = errno;
  return false;
}

}  // namespace platform
