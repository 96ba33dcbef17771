#pragma once

// What the tests of the BBS passes share: a fresh program state, one
// attempt per open, a fixed clock, a temporary data directory filled by the
// record writer, and a way to watch the run end.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "run/settings.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace bbsdata {

inline platform::LocalTime g_test_today;

inline platform::LocalTime TestToday() { return g_test_today; }

class BbsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ResetProgramState();
    run::g_settings.retryCount = 1;
    SetToday(2026, 6, 15);
    platform::SetClockForTesting(&TestToday);
    data_directory_ = dir_.path() + "/";
    g_config.dataDirectory = data_directory_;
  }
  void TearDown() override { fixture::ResetProgramState(); }

  static void SetToday(int year, int month, int day) {
    g_test_today = platform::LocalTime();
    g_test_today.year = year;
    g_test_today.month = month;
    g_test_today.day = day;
  }

  std::string Path(const std::string& name) const { return dir_.File(name); }
  void Write(const std::string& name, const std::string& bytes) const {
    fixture::WriteFile(Path(name), bytes);
  }
  void WriteUsers(const std::vector<fixture::UserFields>& users) const {
    Write("USERS.DAT", fixture::UsersFileBytes(users));
  }
  void WriteDays(const std::vector<fixture::DayFields>& days) const {
    Write("HISTORY.DAT", fixture::HistoryFileBytes(days));
  }

  // Runs step, which must end the run; returns its exit code (-1 when it
  // returned instead).
  template <typename Step>
  static int ExitCodeOf(Step step) {
    try {
      step();
    } catch (const console::RunEnded& end) {
      return end.exitCode;
    }
    ADD_FAILURE() << "the run did not end";
    return -1;
  }

  // Whether some row of the screen holds message.
  static bool ScreenShows(std::string_view message) {
    for (const auto& row : console::g_screen.cells) {
      std::string line;
      for (const console::Cell& cell : row) {
        line.push_back(static_cast<char>(cell.character));
      }
      if (line.find(message) != std::string::npos) return true;
    }
    return false;
  }

  fixture::TempDir dir_;
  std::string data_directory_;
};

}  // namespace bbsdata
