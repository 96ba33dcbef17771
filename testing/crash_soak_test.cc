// A run killed with SIGKILL at any moment, as a power loss or an impatient
// sysop ends it, leaves the bulletin whole (yesterday's or today's) and
// only a new file that nobody writes any more, which the next run of the
// same bulletin removes; runs that write the same bulletins at once all
// end "Done", and a reader of a bulletin never reads a part of one.
//
// The suite kills a few dozen runs; tools/crash_soak.sh runs the same test
// with as many kills as it is told (KSRK_SOAK_KILLS).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_start.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultKills = 30;
constexpr int kConcurrentRuns = 8;
const char* const kBulletins[] = {"TOP.BUL", "TWO.BUL", "THREE.BUL"};

// A BBS whose template makes a bulletin of about 1 MB.
void WriteBbs(const std::string& root) {
  fs::create_directories(root + "/DATA");
  fixture::WriteFile(root + "/CONFIG.KS", fixture::ConfigRecordBytes("DATA\\"));
  fixture::WriteFile(root + "/DATA/SYSTEM.DAT",
                     fixture::SystemRecordBytes(1000));
  fixture::UserFields ann;
  ann.name = "ANN";
  ann.securityLevel = 20;
  ann.a = 40;
  fixture::WriteFile(root + "/DATA/USERS.DAT", fixture::UsersFileBytes({ann}));
  fixture::DayFields day;
  day.date = "06/15/96";
  day.a = 700;
  fixture::WriteFile(root + "/DATA/HISTORY.DAT",
                     fixture::HistoryFileBytes({day}));
  std::string tpl;
  for (int i = 0; i < 10000; ++i) {
    tpl += "Top caller: !NA with !VA calls " + std::string(68, '.') + "\r\n";
  }
  fixture::WriteFile(root + "/TOP.TPL", tpl);
  std::string list;
  for (const char* bulletin : kBulletins) {
    list += std::string("TOP.TPL ") + bulletin + "\r\n";
  }
  fixture::WriteFile(root + "/ALL.LST", list);
}

// A run of the program started in the background (through the build's
// emulator, if it has one), its screen going to screen_path (or nowhere).
class Started {
 public:
  Started(const std::vector<std::string>& args, const std::string& cwd,
          const std::string& screen_path) {
    const std::string out = screen_path.empty() ? "/dev/null" : screen_path;
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int null = open("/dev/null", O_WRONLY);
      if (fd < 0 || null < 0 || chdir(cwd.c_str()) != 0) _exit(126);
      dup2(fd, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      unsetenv("KS");
      fixture::ExecProgram(args);
    }
  }

  void Kill() const { kill(pid_, SIGKILL); }

  // The exit code, 128 + the signal number when a signal ended it.
  int Wait() const {
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
};

bool ShowsDone(const std::string& screen) {
  size_t status = screen.find("STATUS:");
  if (status == std::string::npos) return false;
  std::string row = screen.substr(status + 7, screen.find('\n', status));
  return row.find_first_not_of(' ') == row.find("Done");
}

// Readers that read the bulletins whole, over and over, as nodes showing
// them to callers do, and count every read that was not the whole bulletin.
class Readers {
 public:
  Readers(const std::string& root, const std::string& whole) {
    for (const char* name : kBulletins) {
      threads_.emplace_back([this, path = root + "/" + name, &whole] {
        while (!stop_) {
          if (!fixture::FileExists(path)) continue;
          ++reads_;
          if (fixture::ReadFile(path) != whole) ++partial_;
        }
      });
    }
  }
  ~Readers() { Stop(); }

  void Stop() {
    stop_ = true;
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }
  int reads() const { return reads_; }
  int partial() const { return partial_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> reads_{0};
  std::atomic<int> partial_{0};
  std::vector<std::thread> threads_;
};

int KillCount() {
  const char* asked = std::getenv("KSRK_SOAK_KILLS");
  int count = asked == nullptr ? 0 : std::atoi(asked);
  return count > 0 ? count : kDefaultKills;
}

TEST(CrashSoak, KilledRunsLeaveWholeBulletinsAndTheNextRunCleansUp) {
  fixture::TempDir dir;
  WriteBbs(dir.path());
  const std::string screen = dir.File("screen.txt");

  // One run to the end: the bulletin, and how long a run takes.
  const auto begun = Clock::now();
  Started first({"TOP.TPL", "TOP.BUL"}, dir.path(), screen);
  ASSERT_EQ(0, first.Wait());
  const auto run_time = Clock::now() - begun;
  const std::string whole = fixture::ReadFile(dir.File("TOP.BUL"));
  ASSERT_GT(whole.size(), 900000u);

  Readers readers(dir.path(), whole);
  std::mt19937 random(20260615);
  const long span_us =
      std::chrono::duration_cast<std::chrono::microseconds>(run_time).count();
  std::uniform_int_distribution<long> moment(0, span_us * 5 / 4);
  const int kills = KillCount();
  int broken = 0;
  int left_by_kills = 0;  // kills after which a new file was left
  size_t most_left = 0;   // the most new files there were at once
  for (int i = 0; i < kills; ++i) {
    Started run({"TOP.TPL", "TOP.BUL"}, dir.path(), "");
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    run.Kill();
    run.Wait();
    if (fixture::ReadFile(dir.File("TOP.BUL")) != whole) ++broken;
    // A run that got as far as its new file removed the one that the
    // run before it left, so there is never more than the last one's.
    const size_t left = fixture::NewBulletinFilesIn(dir.path()).size();
    if (left > 0) ++left_by_kills;
    if (left > most_left) most_left = left;
  }

  // Eight list runs at once write the same three bulletins, the killed one
  // among them, while the readers go on.
  std::vector<Started> runs;
  for (int i = 0; i < kConcurrentRuns; ++i) {
    runs.emplace_back(std::vector<std::string>{"-@ALL.LST"}, dir.path(),
                      screen + std::to_string(i));
  }
  int done = 0;
  for (int i = 0; i < kConcurrentRuns; ++i) {
    int exit_code = runs[i].Wait();
    std::string shown = fixture::ReadFile(screen + std::to_string(i));
    if (exit_code == 0 && ShowsDone(shown)) {
      ++done;
    } else {
      ADD_FAILURE() << "run " << i << " ended with " << exit_code << "\n"
                    << shown;
    }
  }
  readers.Stop();

  std::printf(
      "%d kills at random moments of a %ld ms run: %d broken bulletins, a "
      "new file left after %d kills, at most %zu at once; %d reads, %d "
      "partial; %d of %d list runs Done\n",
      kills, span_us / 1000, broken, left_by_kills, most_left, readers.reads(),
      readers.partial(), done, kConcurrentRuns);
  EXPECT_EQ(0, broken);
  EXPECT_LE(most_left, 1u);
  EXPECT_EQ(0, readers.partial());
  EXPECT_GT(readers.reads(), 0);
  EXPECT_EQ(kConcurrentRuns, done);
  for (const char* name : kBulletins) {
    EXPECT_EQ(whole, fixture::ReadFile(dir.File(name))) << name;
  }
  EXPECT_EQ(std::vector<std::string>(),
            fixture::NewBulletinFilesIn(dir.path()));
}

}  // namespace
