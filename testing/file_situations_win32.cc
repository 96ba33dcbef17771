#include "testing/file_situations.h"

#include <windows.h>

#include <string>

namespace fixture {
namespace {

std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                   static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return wide;
}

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

// A share mode keeps every other handle out, this process's own as much as
// another's, so the "other node" is a handle held here: a reader lets
// others read (FILE_SHARE_READ), a writer lets nobody in. A range is
// locked with LockFileEx on a handle that shares everything, as a node
// that locks records does. The handle is kept in pid_.
LockingChild::LockingChild(const std::string& path, LockType type, LockCall,
                           long start, long length) {
  const bool range = start != 0 || length != 0;
  const DWORD share = range ? FILE_SHARE_READ | FILE_SHARE_WRITE
                      : type == LockType::kShared ? FILE_SHARE_READ
                                                  : 0;
  HANDLE handle =
      CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, share,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  if (range) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(start);
    const DWORD bytes = length == 0 ? MAXDWORD : static_cast<DWORD>(length);
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY |
        (type == LockType::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(handle, flags, 0, bytes, 0, &at)) {
      CloseHandle(handle);
      return;
    }
  }
  pid_ = static_cast<int>(reinterpret_cast<intptr_t>(handle));
  holding_ = true;
}

LockingChild::~LockingChild() { Release(); }

void LockingChild::Release() {
  if (pid_ < 0) return;
  CloseHandle(AsHandle(pid_));
  pid_ = -1;
  holding_ = false;
}

// No file here fails its reads part way: the tests that need one skip.
ReadFailsAfter::ReadFailsAfter(const std::string&) {}
ReadFailsAfter::~ReadFailsAfter() {}
int ReadFailsAfter::PlaceOpenDescriptors() const { return 0; }

}  // namespace fixture
