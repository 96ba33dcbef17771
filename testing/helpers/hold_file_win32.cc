// Tests only: another BBS node on Windows. Opens a file with a share mode
// and, if asked, locks a range of it, says "holding" on standard output,
// and holds it until standard input ends (the test closes it or ends).
//
//   ksrk_hold_file PATH SHARE [START LENGTH shared|exclusive]
//
// SHARE names what the node lets others do: any of r (read), w (write) and
// d (delete, rename or replace), or - for nothing. LENGTH 0 locks up to
// the end of any file. When the file cannot be had it says "failed" and
// the Windows error number, and ends with 1.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

DWORD ShareFlags(const std::wstring& letters) {
  DWORD flags = 0;
  for (wchar_t c : letters) {
    if (c == L'r') flags |= FILE_SHARE_READ;
    if (c == L'w') flags |= FILE_SHARE_WRITE;
    if (c == L'd') flags |= FILE_SHARE_DELETE;
  }
  return flags;
}

int Failed() {
  std::printf("failed %lu\n", GetLastError());
  std::fflush(stdout);
  return 1;
}

bool LockRange(HANDLE file, const wchar_t* start, const wchar_t* length,
               const wchar_t* type) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(std::wcstoul(start, nullptr, 10));
  DWORD bytes = static_cast<DWORD>(std::wcstoul(length, nullptr, 10));
  if (bytes == 0) bytes = MAXDWORD;
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
  if (std::wcscmp(type, L"exclusive") == 0) flags |= LOCKFILE_EXCLUSIVE_LOCK;
  return LockFileEx(file, flags, 0, bytes, 0, &at) != 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 6) {
    std::fprintf(stderr,
                 "usage: ksrk_hold_file PATH SHARE [START LENGTH "
                 "shared|exclusive]\n");
    return 2;
  }
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, ShareFlags(argv[2]), nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed();
  if (argc == 6 && !LockRange(file, argv[3], argv[4], argv[5])) {
    return Failed();
  }
  std::printf("holding\n");
  std::fflush(stdout);
  char byte;
  DWORD got = 0;
  ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr);
  CloseHandle(file);
  return 0;
}
