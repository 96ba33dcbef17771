// The faults of a Windows BBS, end to end: another node, a process of its
// own (the helper ksrk_hold_file), holds a bulletin open with a share mode
// that keeps the run out, and the sysop presses Ctrl-C or Ctrl-Break.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/holding_process_win32.h"
#include "testing/record_writer.h"
#include "testing/screen_text.h"
#include "testing/test_support.h"

#ifndef KSRK_BINARY
#define KSRK_BINARY "ksrk.exe"
#endif

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr char kOldBulletin[] = "yesterday's bulletin\r\n";

// The text after "STATUS:" on the plain-text screen, frame and spaces off.
std::string StatusLine(const std::string& screen) {
  std::string row = fixture::ScreenLine(screen, 16);
  size_t label = row.find("STATUS:");
  if (label == std::string::npos) return "<no status label>";
  std::string text = row.substr(label + 7);
  const std::string frame = "\xe2\x94\x82";
  if (text.size() >= frame.size() &&
      text.compare(text.size() - frame.size(), frame.size(), frame) == 0) {
    text.erase(text.size() - frame.size());
  }
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

class WindowsNodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = dir_.path();
    fs::create_directories(root + "/DATA");
    fixture::WriteFile(root + "/CONFIG.KS",
                       fixture::ConfigRecordBytes("DATA\\"));
    fixture::WriteFile(root + "/DATA/SYSTEM.DAT",
                       fixture::SystemRecordBytes(1000));
    fixture::UserFields ann;
    ann.name = "ANN";
    ann.a = 40;
    fixture::WriteFile(root + "/DATA/USERS.DAT",
                       fixture::UsersFileBytes({ann}));
    fixture::DayFields day;
    day.date = "06/15/96";
    day.a = 700;
    fixture::WriteFile(root + "/DATA/HISTORY.DAT",
                       fixture::HistoryFileBytes({day}));
    fixture::WriteFile(Path("TOP.TPL"), "Top caller: !NA\r\n");
    fixture::WriteFile(Path("TOP.BUL"), kOldBulletin);
  }

  std::string Path(const std::string& name) const { return dir_.File(name); }

  fixture::RunResult Run(const std::vector<std::string>& args) {
    return fixture::RunKsrk(args, dir_.path(), {"KS="});
  }

  // The node lets others do what share names (ksrk_hold_file's letters).
  fixture::HoldingProcess Hold(const std::string& share) {
    return fixture::StartHolder({Path("TOP.BUL"), share});
  }

  fixture::TempDir dir_;
};

// A node holding the bulletin: one that writes it (it lets others read
// only) and one that reads it and lets others read and write but not
// replace it (no FILE_SHARE_DELETE). Either is a lock: the run waits, and
// once the node lets go, writes the bulletin.
TEST_F(WindowsNodesTest, ABulletinHeldForAMomentIsWaitedFor) {
  for (const char* share : {"r", "rw"}) {
    SCOPED_TRACE(share);
    fixture::WriteFile(Path("TOP.BUL"), kOldBulletin);
    fixture::HoldingProcess node = Hold(share);
    ASSERT_TRUE(node.holding);
    const auto start = steady_clock::now();
    fixture::RunResult result;
    std::thread run([&] { result = Run({"-R1000", "TOP.TPL", "TOP.BUL"}); });
    std::this_thread::sleep_for(milliseconds(500));
    fixture::StopHolder(node);
    run.join();
    EXPECT_GE(steady_clock::now() - start, milliseconds(500));
    EXPECT_EQ(0, result.exitCode) << result.output << result.errors;
    EXPECT_EQ("Done", StatusLine(result.output)) << result.output;
    EXPECT_NE(
        std::string::npos,
        fixture::ReadFile(Path("TOP.BUL")).find("\r\nTop caller: ANN\r\n"));
    EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
  }
}

// A node that holds on past the attempts: the run ends with the bulletin's
// error after their waits (about 10 ms each), and the old bulletin stays.
TEST_F(WindowsNodesTest, ABulletinHeldPastTheAttemptsEndsTheRun) {
  for (const char* share : {"r", "rw"}) {
    SCOPED_TRACE(share);
    fixture::HoldingProcess node = Hold(share);
    ASSERT_TRUE(node.holding);
    const auto start = steady_clock::now();
    fixture::RunResult result = Run({"-R50", "TOP.TPL", "TOP.BUL"});
    const auto took = steady_clock::now() - start;
    fixture::StopHolder(node);
    EXPECT_EQ(1, result.exitCode) << result.output;
    EXPECT_EQ("Error opening bulletin \"TOP.BUL\".", StatusLine(result.output))
        << result.output;
    EXPECT_NE(
        std::string::npos,
        result.errors.find("held by another process's lock (50 attempts)"))
        << result.errors;
    EXPECT_GE(took, milliseconds(49 * 10));
    EXPECT_EQ(kOldBulletin, fixture::ReadFile(Path("TOP.BUL")));
    EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
  }
}

// The sysop presses Ctrl-Break (or Ctrl-C) while a long list runs: the
// run ends "Interrupted" with 255 and leaves no new bulletin behind. The
// key comes through GenerateConsoleCtrlEvent to the run's process group,
// which needs a console that both share; where the test gets none (wine
// gives a program that ctest starts no console, and AllocConsole fails
// there with error 5), the test skips and says so.
TEST_F(WindowsNodesTest, CtrlBreakEndsTheRunInterruptedWithNoNewBulletin) {
  if (GetConsoleWindow() == nullptr && !AllocConsole()) {
    GTEST_SKIP() << "no console to send Ctrl-Break on: AllocConsole failed "
                    "with error "
                 << GetLastError();
  }
  std::string list;
  for (int i = 0; i < 200000; ++i) list += "TOP.TPL TOP.BUL\r\n";
  fixture::WriteFile(Path("JOBS.LST"), list);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const std::wstring screen = fs::path(Path("SCREEN.TXT")).wstring();
  HANDLE out = CreateFileW(screen.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                           &inherit, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, out);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  std::wstring line = fs::path(KSRK_BINARY).wstring();
  line = L"\"" + line + L"\" -@JOBS.LST";
  const std::wstring folder = fs::path(dir_.path()).wstring();
  fixture::SetEnvironment("KS", std::nullopt);
  PROCESS_INFORMATION run{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                             CREATE_NEW_PROCESS_GROUP, nullptr, folder.c_str(),
                             &startup, &run));
  CloseHandle(out);
  CloseHandle(run.hThread);
  for (int i = 0;
       i < 2000 && fixture::ReadFile(Path("TOP.BUL")) == kOldBulletin; ++i) {
    Sleep(5);
  }
  const bool sent = GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, run.dwProcessId);
  const DWORD why = GetLastError();
  if (!sent) TerminateProcess(run.hProcess, 3);
  WaitForSingleObject(run.hProcess, 20000);
  DWORD code = 0;
  GetExitCodeProcess(run.hProcess, &code);
  CloseHandle(run.hProcess);
  if (!sent) {
    GTEST_SKIP() << "GenerateConsoleCtrlEvent failed with error " << why;
  }
  EXPECT_EQ(255u, code);
  const std::string shown = fixture::ReadFile(Path("SCREEN.TXT"));
  EXPECT_EQ("Interrupted", StatusLine(shown)) << shown;
  EXPECT_TRUE(fixture::NewBulletinFilesIn(dir_.path()).empty());
}

}  // namespace
