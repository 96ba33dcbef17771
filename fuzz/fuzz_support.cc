/*
 * Gives fuzz inputs a temporary directory to work in and clears up after them. The first call that
 * needs the directory creates it and registers its removal at exit; later calls get the same path.
 * Closing leaked descriptors and emptying the directory are separate steps, so a target can still
 * inspect its files in between.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clock.h"
#include "testing/fixed_clock.h"
#include "testing/test_support.h"

namespace fuzz {
namespace {

void RemoveScratchDirectory();

}  // namespace

platform::LocalTime FrozenNow() { return fixture::Afternoon(); }

const std::string& ScratchDirectory() {
  // Never destroyed, so that the exit handler can still remove it.
  static const std::string& path = *new std::string([] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base ? base : "/tmp") + "/ksrk-fuzz-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit(RemoveScratchDirectory);
    return pattern;
  }());
  return path;
}

namespace {
void RemoveScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDirectory(), ignored);
}
}  // namespace

void BeginInput() {
  if (chdir(ScratchDirectory().c_str()) != 0) std::abort();
}

void EndInput() {
  const std::string& scratch = ScratchDirectory();
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return;
  std::vector<int> to_close;
  while (dirent* entry = readdir(fds)) {
    int fd = std::atoi(entry->d_name);
    // Skips "." and "..", which atoi turns into 0, the number of standard input.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    char target[4096];
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    // The added slash keeps out a sibling whose name merely starts the same: /tmp/a must not match
    // /tmp/ab/f.
    if (std::string_view(target).substr(0, scratch.size() + 1) ==
        scratch + "/") {
      to_close.push_back(fd);
    }
  }
  // Closing waits until the listing is done, so the table being read does not change underneath
  // it.
  closedir(fds);
  for (int fd : to_close) close(fd);
}

void PutFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string GetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void ClearScratchDirectory() {
  std::error_code ignored;
  for (const auto& entry :
       std::filesystem::directory_iterator(ScratchDirectory(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

// abort skips the exit handlers, so the scratch directory stays behind after a failure.
void Fail(const std::string& what) {
  std::fprintf(stderr, "property failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
