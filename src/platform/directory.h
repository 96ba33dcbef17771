#pragma once

// Folders of this system, by host path: for the program's own store of
// files, which it lists, creates and prunes. Each operation returns false
// with *error_number set when it fails.

#include <string>
#include <vector>

namespace platform {

// Creates the folder at host_path (its parent must exist); a folder that
// is there already is no failure.
bool MakeDirectory(const std::string& host_path, int* error_number);

// The names of the entries of the folder at host_path, "." and ".." left
// out, in byte order. A missing folder fails with ENOENT.
bool ListDirectory(const std::string& host_path,
                   std::vector<std::string>* names, int* error_number);

// Removes the file at host_path.
bool RemoveFile(const std::string& host_path, int* error_number);

}  // namespace platform
