#pragma once

// Tests only: working in another directory for a while, so that a test can
// name its files by short relative paths wherever the machine keeps its
// temporary files (the paths a job holds are cut at 79 characters).

#include <filesystem>
#include <string>
#include <system_error>

namespace fixture {

// While it lives, the process works in path; the directory it worked in
// before comes back at the end.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace fixture
