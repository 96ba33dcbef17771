// Throughput of the template pass, printed as figures. Not a timed test: it
// is disabled and runs only when asked for:
//   ksrk_bulletin_tests --gtest_also_run_disabled_tests
//   --gtest_filter='*Benchmark*'

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bbsdata/records.h"
#include "bbsdata/stats_table.h"
#include "bulletin/job.h"
#include "bulletin/names.h"
#include "bulletin/template_processor.h"
#include "io/opener.h"
#include "platform/clock.h"
#include "testing/record_writer.h"
#include "testing/test_support.h"
#include "testing/working_directory.h"

namespace bulletin {
namespace {

// Repeats line until the template has at least total_bytes, then times a single ProcessTemplate
// call. The last line may overshoot: 78 characters plus "\r\n" make 80 bytes, so 64 MiB takes
// 838861 lines, 16 bytes more than asked. The rate therefore uses body.size(), in units of 1e6
// bytes.
void Measure(const char* what, const std::string& line, size_t total_bytes) {
  bbsdata::StatsTable stats;
  stats.user.a = 1234;
  stats.user.holders[0] = "A caller of the board";
  stats.history.dates[0] = "11/05/96";
  fixture::TempDir dir;
  fixture::WorkingDirectory in_dir(dir.path());
  std::string body;
  while (body.size() < total_bytes) body += line + "\r\n";
  fixture::WriteFile("B.TPL", body);
  BulletinJob job;
  job.templatePath = "B.TPL";
  job.bulletinPath = "B.BUL";
  NameTables names;

  // Started after the template is written, so building and saving the input don't count.
  auto start = std::chrono::steady_clock::now();
  ProcessTemplate(io::Opener{}, job, stats, bbsdata::SystemRecord{}, &names,
                  &platform::Now);
  // Taken before printing, so console output stays out of the figure.
  std::chrono::duration<double> seconds =
      std::chrono::steady_clock::now() - start;
  std::printf("%-34s %8.1f MB/s  (%zu bytes in %.3f s)\n", what,
              body.size() / seconds.count() / 1e6, body.size(),
              seconds.count());
}

TEST(TemplateBenchmark, DISABLED_Throughput) {
  const size_t kBytes = 64u << 20;
  // Dropped lines show what reading the template alone costs.
  Measure("comment lines (read only)", ";" + std::string(77, 'c'), kBytes);
  Measure("plain text lines", std::string(78, 'x'), kBytes);
  Measure("long lines (255)", std::string(255, 'y'), kBytes);
  std::string codes;
  // Twelve repeats of 17 characters give 204 bytes with 36 codes, which keeps the template line
  // within 255 characters.
  for (int i = 0; i < 12; ++i) codes += "!VA{6 !NA @DAY{4 ";
  Measure("lines dense with codes", codes, kBytes);
  Measure("centred lines with colour codes",
          "$|01|02`0C Top callers of the month !NA{20 " + std::string(30, '-'),
          kBytes);
  // Measure passes platform::Now, so this figure includes whatever the real clock costs.
  Measure("clock codes, real clock", "#G #F #H #I #G #F #H #I", kBytes);
}

}  // namespace
}  // namespace bulletin
