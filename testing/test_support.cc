/*
 * Holds the file helpers that need only the standard library, with failures mostly turned into
 * empty results instead of exceptions.
 */
#include "testing/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fixture {

TempDir::~TempDir() {
  if (std::getenv("KSRK_KEEP_TEST_DIRS") != nullptr) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
  return path_ + "/" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

std::vector<std::string> NewBulletinFilesIn(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ignored;
  // A directory that cannot be opened yields an end iterator, so the result is empty.
  for (const auto& entry :
       std::filesystem::directory_iterator(directory, ignored)) {
    std::string name = entry.path().filename().string();
    if (name.size() > 1 && name[0] == '.' &&
        name.find(".ksrk-") != std::string::npos) {
      names.push_back(name);
    }
  }
  // Directory order is unspecified; sorting makes results comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace fixture
