#pragma once

// What the tests of the BBS passes share: a fresh program state, one
// attempt per open, a fixed clock, a temporary data directory filled by the
// record writer, and a way to watch the run end.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/records.h"
#include "console/panel.h"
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
    console::DrawTitle();
    console::DrawStatusPanel("");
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

  // The status line as its colour, a space and its text without trailing
  // blanks: "11 Reading ...". It lies at column 10 of window row 13, the
  // window starting on screen row 4.
  static std::string Status() {
    const console::Cell* cells = console::g_screen.cells[4 + 13 - 2];
    std::string text;
    for (int column = 9; column < 9 + 69; ++column) {
      text.push_back(static_cast<char>(cells[column].character));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return std::to_string(cells[9].colour) + " " + text;
  }

  fixture::TempDir dir_;
  std::string data_directory_;
};

}  // namespace bbsdata
