// Reads an arbitrary command line as the program's entry does. The input is
// split at each zero byte: the first piece is the value of "KS", the others
// are the parameters as the shell gives them. Checks that a bad parameter
// ends the run with exit code 0 and its message at the top of the window,
// and that an accepted command line leaves the settings in their shape: the
// main directory empty or ending with "\" (or 79 characters long), at least
// one attempt per open, and a list file only with both paths set to the
// placeholder.

#include <cstdint>
#include <string>
#include <vector>

#include "console/panel.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "fuzz_support.h"
#include "run/command_line.h"
#include "run/settings.h"

namespace {

std::string WindowRow(int window_row) {
  std::string line;
  for (const console::Cell& cell : console::g_screen.cells[window_row + 2]) {
    line += static_cast<char>(cell.character);
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size && pieces.size() <= 40; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<std::string> args(pieces.begin() + 1, pieces.end());
  std::vector<char*> argv{const_cast<char*>("ksrk")};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  fuzz::BeginInput();
  run::g_settings.retryCount = 1000;
  console::DrawTitle();
  std::vector<std::string> parameters =
      run::ParametersFrom(static_cast<int>(argv.size() - 1), argv.data());
  if (parameters.empty()) return 0;
  run::g_settings.mainDirectory = pieces[0];
  try {
    run::ParseCommandLine(parameters);
  } catch (const console::RunEnded& end) {
    if (end.exitCode != 0) fuzz::Fail("a bad parameter gave a non-zero exit");
    if (WindowRow(1).substr(0, 3) != "! \"") {
      fuzz::Fail("no bad option message at the top of the window");
    }
    return 0;
  }
  const run::RunSettings& s = run::g_settings;
  if (!s.mainDirectory.empty() && s.mainDirectory.view().back() != '\\' &&
      s.mainDirectory.size() != 79) {
    fuzz::Fail("main directory without its closing backslash");
  }
  if (s.retryCount < 1) fuzz::Fail("fewer than one attempt per open");
  if (!s.listFileName.empty() &&
      (run::g_job.templatePath.view() != run::kPlaceholderText ||
       run::g_job.bulletinPath.view() != run::kPlaceholderText)) {
    fuzz::Fail("a list file with a path of its own");
  }
  for (char c : std::string(run::g_job.templatePath.view()) +
                    std::string(run::g_job.bulletinPath.view()) +
                    std::string(s.listFileName.view())) {
    if (c >= 'a' && c <= 'z') fuzz::Fail("a path that was not upper-cased");
  }
  if (!run::g_job.dateToIgnore.empty() &&
      !run::HasDateShape(run::g_job.dateToIgnore.view())) {
    fuzz::Fail("a date to ignore without the date shape");
  }
  return 0;
}
