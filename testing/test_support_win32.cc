#include "testing/test_support.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#ifndef KSRK_BINARY
#define KSRK_BINARY "ksrk.exe"
#endif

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

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return std::string();
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                   static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// One parameter as CommandLineToArgvW reads it back: quoted, with the
// backslashes before a quote doubled.
void AppendQuoted(const std::wstring& argument, std::wstring* line) {
  if (!line->empty()) *line += L' ';
  *line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    line->append(backslashes, L'\\');
    backslashes = 0;
    *line += c;
  }
  line->append(backslashes * 2, L'\\');
  *line += L'"';
}

// The environment of this process with env's changes, as the block that
// CreateProcessW takes (names compared without case, as Windows does).
std::wstring EnvironmentBlock(const std::vector<std::string>& env) {
  std::map<std::wstring, std::wstring> variables;
  auto upper = [](std::wstring name) {
    for (wchar_t& c : name) c = static_cast<wchar_t>(towupper(c));
    return name;
  };
  std::map<std::wstring, std::wstring> names;  // upper case -> as given
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry != L'\0';
         entry += wcslen(entry) + 1) {
      std::wstring text(entry);
      size_t eq = text.find(L'=', 1);  // "=C:=C:\..." names start with '='
      if (eq == std::wstring::npos) continue;
      std::wstring name = text.substr(0, eq);
      variables[upper(name)] = text.substr(eq + 1);
      names[upper(name)] = name;
    }
    FreeEnvironmentStringsW(block);
  }
  for (const std::string& entry : env) {
    size_t eq = entry.find('=');
    std::wstring name = Widen(entry.substr(0, eq));
    std::wstring value =
        eq == std::string::npos ? L"" : Widen(entry.substr(eq + 1));
    if (value.empty()) {
      variables.erase(upper(name));
    } else {
      variables[upper(name)] = value;
      names[upper(name)] = name;
    }
  }
  std::wstring block;
  for (const auto& [key, value] : variables) {
    block += names[key] + L"=" + value;
    block += L'\0';
  }
  block += L'\0';
  return block;
}

// Reads what reaches a pipe until its other end closes, on a thread of its
// own so that neither pipe fills while the other is read.
DWORD WINAPI Drain(void* parameter) {
  auto* pipe = static_cast<std::pair<HANDLE, std::string*>*>(parameter);
  char chunk[4096];
  DWORD got = 0;
  while (::ReadFile(pipe->first, chunk, sizeof chunk, &got, nullptr) &&
         got > 0) {
    pipe->second->append(chunk, got);
  }
  return 0;
}

}  // namespace

TempDir::TempDir() {
  wchar_t folder[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0) std::abort();
  static unsigned count = 0;
  for (int tries = 0; tries < 100; ++tries) {
    std::wstring path = std::wstring(folder) + L"ksrk-test-" +
                        std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount()) + L"-" +
                        std::to_wstring(++count);
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      path_ = Narrow(path);
      return;
    }
  }
  std::abort();
}

RunResult RunKsrk(const std::vector<std::string>& args, const std::string& cwd,
                  const std::vector<std::string>& env, int user) {
  RunResult result;
  if (user >= 0) return result;  // no other users to run as here
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  if (!CreatePipe(&out_read, &out_write, &inherit, 0) ||
      !CreatePipe(&err_read, &err_write, &inherit, 0)) {
    std::abort();
  }
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &inherit,
                             OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  const std::wstring binary = Widen(KSRK_BINARY);
  std::wstring line;
  AppendQuoted(binary, &line);
  for (const std::string& a : args) AppendQuoted(Widen(a), &line);
  std::wstring environment = EnvironmentBlock(env);
  const std::wstring folder = Widen(cwd);
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(binary.c_str(), line.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT, environment.data(),
                     folder.c_str(), &startup, &process);
  CloseHandle(out_write);
  CloseHandle(err_write);
  CloseHandle(input);
  std::pair<HANDLE, std::string*> out{out_read, &result.output};
  std::pair<HANDLE, std::string*> err{err_read, &result.errors};
  HANDLE readers[2] = {CreateThread(nullptr, 0, Drain, &out, 0, nullptr),
                       CreateThread(nullptr, 0, Drain, &err, 0, nullptr)};
  WaitForMultipleObjects(2, readers, TRUE, INFINITE);
  for (HANDLE h : {readers[0], readers[1], out_read, err_read}) CloseHandle(h);
  if (!started) {
    result.exitCode = 127;
    return result;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  result.exitCode = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

// A console of a given size cannot be made for a child here: callers skip
// (see the test list of the Windows build).
RunResult RunKsrkOnTerminal(const std::vector<std::string>&, const std::string&,
                            int, int, const std::vector<std::string>&) {
  return RunResult{};
}

bool TerminalsCanBeMade() { return false; }

// Under wine the program is a process of the host: libfaketime, preloaded
// into it, freezes the clock that GetLocalTime reads. The monotonic clock
// stays real, or the waits of wine's own server would never end.
std::vector<std::string> FrozenClockEnvironment(const std::string& local_time) {
  for (const char* library :
       {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
        "/usr/lib/faketime/libfaketime.so.1"}) {
    std::error_code ignored;
    if (std::filesystem::exists(std::string("Z:") + library, ignored)) {
      return {std::string("LD_PRELOAD=") + library, "FAKETIME=@" + local_time,
              "DONT_FAKE_MONOTONIC=1", "TZ=UTC"};
    }
  }
  return {};
}

void SetEnvironment(const std::string& name,
                    const std::optional<std::string>& value) {
  const std::wstring wide = Widen(name);
  if (value.has_value()) {
    _wputenv_s(wide.c_str(), Widen(*value).c_str());
    SetEnvironmentVariableW(wide.c_str(), Widen(*value).c_str());
  } else {
    _wputenv_s(wide.c_str(), L"");
    SetEnvironmentVariableW(wide.c_str(), nullptr);
  }
}

std::tm LocalTimeOf(std::time_t moment) {
  std::tm parts{};
  localtime_s(&parts, &moment);
  return parts;
}

bool RunningAsRoot() { return false; }

}  // namespace fixture

namespace fixture {

// The files it is meant for (/dev/full) are no Windows files: the tests
// that need it are on the Windows build's list of POSIX-only tests.
int RunWithOutputTo(const std::vector<std::string>&, const std::string&,
                    const std::string&, std::string* errors) {
  errors->clear();
  return -1;
}

}  // namespace fixture
