/*
 * Swaps the process's standard output handle for a temporary file while the object lives, and
 * reads that file from its start on each call of Text().
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "testing/program_run.h"

namespace fixture {
namespace {

HANDLE AsHandle(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

// A temporary file that goes when it is closed, put in the place of the
// standard output handle that the program writes to.
CapturedStandardOutput::CapturedStandardOutput() {
  std::fflush(stdout);
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 ||
      GetTempFileNameW(folder, L"kso", 0, name) == 0) {
    std::abort();
  }
  // GetTempFileNameW, given 0, has already created the file, so CREATE_ALWAYS opens over it where
  // CREATE_NEW would fail.
  HANDLE file = CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
      nullptr);
  if (file == INVALID_HANDLE_VALUE) std::abort();
  saved_ = reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE));
  file_ = reinterpret_cast<intptr_t>(file);
  SetStdHandle(STD_OUTPUT_HANDLE, file);
}

CapturedStandardOutput::~CapturedStandardOutput() {
  std::fflush(stdout);
  SetStdHandle(STD_OUTPUT_HANDLE, AsHandle(saved_));
  // Comes after the restore, so that the standard output handle does not name a closed file.
  CloseHandle(AsHandle(file_));
}

std::string CapturedStandardOutput::Text() const {
  std::fflush(stdout);
  std::string text;
  char chunk[4096];
  for (;;) {
    // Each read names its own offset: with 5000 bytes captured, 0, 4096 and then 5000, where the
    // end shows as a failed read or zero bytes.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(text.size());
    DWORD got = 0;
    if (!ReadFile(AsHandle(file_), chunk, sizeof chunk, &got, &at) ||
        got == 0) {
      return text;
    }
    text.append(chunk, got);
  }
}

}  // namespace fixture
