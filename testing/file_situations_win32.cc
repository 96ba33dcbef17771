#include "testing/file_situations.h"

#include <windows.h>

#include <string>
#include <vector>

#include "testing/holding_process_win32.h"

namespace fixture {
namespace {

HANDLE AsHandle(int value) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(value));
}

}  // namespace

// No small filesystem to fill can be mounted here: the tests that need one
// skip.
ScratchFilesystem::ScratchFilesystem(int) {}
ScratchFilesystem::~ScratchFilesystem() {}
bool ScratchFilesystem::Fill(const std::string&) const { return false; }
bool ScratchFilesystem::RemountReadOnly() { return false; }

// The other node is a second process, the helper ksrk_hold_file, as a
// share mode keeps this process's own handles out as much as another's: a
// reader lets others read (FILE_SHARE_READ), a writer lets nobody in. A
// range is locked with LockFileEx on a handle that shares reading and
// writing, as a node that locks records does. The helper holds the file
// until its standard input ends; pid_ keeps its process handle and
// release_fd_ the write end of that input.
LockingChild::LockingChild(const std::string& path, LockType type, LockCall,
                           long start, long length) {
  const bool range = start != 0 || length != 0;
  std::vector<std::string> words{path, range                       ? "rw"
                                       : type == LockType::kShared ? "r"
                                                                   : "-"};
  if (range) {
    words.push_back(std::to_string(start));
    words.push_back(std::to_string(length));
    words.push_back(type == LockType::kExclusive ? "exclusive" : "shared");
  }
  HoldingProcess holder = StartHolder(words);
  if (holder.process == nullptr) return;
  pid_ = static_cast<int>(reinterpret_cast<intptr_t>(holder.process));
  release_fd_ = static_cast<int>(reinterpret_cast<intptr_t>(holder.release));
  holding_ = holder.holding;
  if (!holding_) Release();
}

LockingChild::~LockingChild() { Release(); }

void LockingChild::Release() {
  if (pid_ < 0) return;
  StopHolder(HoldingProcess{AsHandle(pid_), AsHandle(release_fd_), false});
  pid_ = -1;
  release_fd_ = -1;
  holding_ = false;
}

FileSizeLimit::FileSizeLimit(long, bool) {}
FileSizeLimit::~FileSizeLimit() {}

// No file here fails its reads part way: the tests that need one skip.
ReadFailsAfter::ReadFailsAfter(const std::string&) {}
ReadFailsAfter::~ReadFailsAfter() {}
int ReadFailsAfter::PlaceOpenDescriptors() const { return 0; }

// Only the POSIX tests of file writes ask (file_test.cc, not built here).
bool WritesStopAtAnUnreadablePage() { return false; }

}  // namespace fixture
