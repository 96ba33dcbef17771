#include "session/settings.h"

#include <optional>
#include <string>

#include "bbsdata/dates.h"
#include "session/option_values.h"

namespace session {

StartingPoint StartUp(const Command& command, Env& env) {
  StartingPoint start;
  RunSettings& settings = start.settings;
  settings.sharing = env.SharingInstalled();
  settings.retryCount = settings.sharing ? 1000 : 1;
  // Retries only matter where another process can hold a file locked;
  // without sharing -R is accepted and does nothing.
  if (settings.sharing && command.retryCount.has_value()) {
    settings.retryCount = *command.retryCount;
  }
  if (command.mainDirectory.has_value()) {
    // An empty -M stands for the current directory and still replaces "KS".
    settings.mainDirectory = *command.mainDirectory;
  } else {
    const std::optional<std::string> ks = env.Variable("KS");
    settings.mainDirectory = ks.has_value() ? std::string_view(*ks) : "";
  }
  ApplyMainDirectoryRule(&settings.mainDirectory);
  settings.listFileName = command.listFileName;
  if (command.stateFolder.has_value()) {
    settings.stateFolder = *command.stateFolder;
  } else if (std::optional<std::string> state = env.Variable("KSRK_STATE")) {
    settings.stateFolder = *state;
  }
  if (command.keepDays.has_value()) settings.keepDays = *command.keepDays;
  settings.keepGoing = command.keepGoing;
  start.job = command.job;
  if (command.windowDays.has_value()) {
    // The window ends today, so that a nightly job needs no date edited.
    start.job.dateToIgnore =
        bbsdata::WindowStart(env.Now(), *command.windowDays);
  }
  return start;
}

}  // namespace session
