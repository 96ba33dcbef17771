#pragma once

// Tests only: what the tests of the BBS passes share: a temporary data
// directory filled by the record writer, an opener that makes one attempt
// per open, a fixed day, and a way to catch the file error a step throws.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "io/file_error.h"
#include "io/opener.h"
#include "platform/clock.h"
#include "testing/fixed_clock.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace fixture {

class BbsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opener_.retryCount = 1;
    data_directory_ = dir_.path() + "/";
  }

  std::string Path(const std::string& name) const { return dir_.File(name); }
  void Write(const std::string& name, const std::string& bytes) const {
    WriteFile(Path(name), bytes);
  }
  void WriteUsers(const std::vector<UserFields>& users) const {
    Write("USERS.DAT", UsersFileBytes(users));
  }
  void WriteDays(const std::vector<DayFields>& days) const {
    Write("HISTORY.DAT", HistoryFileBytes(days));
  }

  // The file error that step throws; nothing when it returns (a failure
  // is added then) or throws anything else.
  template <typename Step>
  static std::optional<io::FileError> FileErrorOf(Step step) {
    try {
      step();
    } catch (const io::FileError& error) {
      return error;
    }
    ADD_FAILURE() << "no file error";
    return std::nullopt;
  }

  TempDir dir_;
  io::Opener opener_;
  std::string data_directory_;
  platform::LocalTime today_ = TimeAt(2026, 6, 15);
};

}  // namespace fixture
