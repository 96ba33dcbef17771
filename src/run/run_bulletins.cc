#include "run/run_bulletins.h"

#include <optional>
#include <string>
#include <vector>

#include "bbsdata/config_files.h"
#include "bbsdata/history_stats.h"
#include "bbsdata/user_stats.h"
#include "bulletin/template_processor.h"
#include "console/errors.h"
#include "console/panel.h"
#include "console/run_end.h"
#include "platform/environment.h"
#include "platform/sharing.h"
#include "run/command_line.h"
#include "run/list_file.h"
#include "run/settings.h"
#include "run/usage.h"

namespace run {
namespace {

constexpr uint8_t kProgressColour = 11;  // light cyan
constexpr uint8_t kErrorColour = 12;     // light red

// Everything after the console has started. Never returns: every end of the
// run, "Done" included, throws console::RunEnded.
[[noreturn]] void Run(int argc, char** argv) {
  g_settings.retryCount = platform::SharingInstalled() ? 1000 : 1;
  console::DrawTitle();
  std::vector<std::string> parameters = ParametersFrom(argc, argv);
  if (parameters.empty()) {
    // The usage screen reads nothing, not even "KS".
    WriteUsage();
    console::EndRun(0);
  }
  // The value of "KS" is used as it stands, in its own case.
  std::optional<std::string> ks = platform::GetEnvironment("KS");
  g_settings.mainDirectory = ks.has_value() ? std::string_view(*ks) : "";
  ParseCommandLine(parameters);
  console::DrawStatusPanel(g_settings.mainDirectory);
  RunBulletins();
  console::ShowStatus("Done", kProgressColour);
  console::StopProgram();
}

}  // namespace

void RunBulletins() {
  // The BBS files are read before the pair is looked at, so a run without a
  // pair still reads them all before it reports that.
  bbsdata::ReadBbsConfig();
  bbsdata::GatherUserStats();
  bbsdata::GatherHistoryStats();
  if (!g_settings.listFileName.empty()) {
    RunListFile();
    return;
  }
  if (!ResolveJobPaths()) {
    console::ShowStatus("! No template and/or bulletin file specified.",
                        kErrorColour);
    console::StopProgram();
  }
  console::ShowJobPanel(g_job);
  console::ShowStatus("Processing template/bulletin file", kProgressColour);
  bulletin::ProcessTemplate();
}

int Main(int argc, char** argv) {
  console::StartConsole();
  try {
    Run(argc, argv);
  } catch (const console::RunEnded& end) {
    return console::FinishRun(end);
  }
}

}  // namespace run
