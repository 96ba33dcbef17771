/*
 * Runs a helper as a child process and talks to it over two pipes. StartHolder builds a quoted
 * command line, starts the child and blocks until its standard output gives one line or ends; that
 * line decides holding. StopHolder closes the pipe to the child's standard input, the signal to
 * let go, and waits for its end. A started child needs one StopHolder call, even when holding is
 * false.
 */
#include "testing/holding_process_win32.h"

#include <string>
#include <vector>

#ifndef KSRK_HOLD_FILE
#define KSRK_HOLD_FILE "ksrk_hold_file.exe"
#endif

namespace fixture {
namespace {

std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The first call only measures and the second fills; with the size passed, no terminating null
  // is counted.
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                   static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return wide;
}

// The words of a test hold no quotes: each is quoted whole, and a
// backslash before the closing quote doubled.
void AppendQuoted(const std::string& word, std::wstring* line) {
  if (!line->empty()) *line += L' ';
  std::wstring wide = Widen(word);
  if (!wide.empty() && wide.back() == L'\\') wide += L'\\';
  *line += L'"' + wide + L'"';
}

}  // namespace

HoldingProcess StartHolder(const std::vector<std::string>& words) {
  HoldingProcess holder;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write;
  if (!CreatePipe(&in_read, &in_write, &inherit, 0)) return holder;
  if (!CreatePipe(&out_read, &out_write, &inherit, 0)) {
    CloseHandle(in_read);
    CloseHandle(in_write);
    return holder;
  }
  // The child must not inherit our ends: with its own copy of in_write, closing ours would never
  // give it end of input.
  SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring line;
  AppendQuoted(KSRK_HOLD_FILE, &line);
  for (const std::string& word : words) AppendQuoted(word, &line);
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     nullptr, &startup, &process);
  // The child has its own copies by now. With out_write still open here, ReadFile would wait
  // forever on a child that ended without a line.
  CloseHandle(in_read);
  CloseHandle(out_write);
  if (!started) {
    CloseHandle(in_write);
    CloseHandle(out_read);
    return holder;
  }
  CloseHandle(process.hThread);
  std::string said;
  char c;
  DWORD got = 0;
  while (ReadFile(out_read, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
    if (c != '\r') said += c;  // the helper's standard output is text
  }
  CloseHandle(out_read);
  holder.process = process.hProcess;
  holder.release = in_write;
  holder.holding = said == "holding";
  return holder;
}

void StopHolder(const HoldingProcess& holder) {
  if (holder.process == nullptr) return;
  // This must come before the wait, which has no time limit.
  CloseHandle(holder.release);
  WaitForSingleObject(holder.process, INFINITE);
  CloseHandle(holder.process);
}

}  // namespace fixture
