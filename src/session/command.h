#pragma once

// The command line as one value: the mode, the settings asked for, the
// files and the list file. The parser of app/ reads the parameters once
// into it; nothing below looks at the parameters themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bulletin/job.h"
#include "text/short_string.h"

namespace session {

enum class Mode : uint8_t {
  kRun,       // the bulletins of the command line or of a list file
  kUsage,     // no parameters: the usage screen
  kHelp,      // --help, -? or /?
  kVersion,   // --version
  kView,      // --view FILE...
  kAnsi,      // --ansi FILE
  kHtml,      // --html FILE
  kJson,      // --json: the statistics of a run
  kReport,    // --report: the statistics of a run as a web page
  kCheck,     // --check: the templates or a list file, checked
  kSnapshot,  // --snapshot: today's snapshot of the users, and nothing else
};

struct Command {
  Mode mode = Mode::kRun;
  // -M, upper-cased as given (the main directory rule not applied yet);
  // nothing: the value of "KS".
  std::optional<text::PathText> mainDirectory;
  // -R, at least 1; it counts only where file sharing is installed.
  std::optional<int16_t> retryCount;
  text::PathText listFileName;  // -@; empty for none
  // The pair (or the placeholder of -@), the levels, the date to ignore
  // and the flags as the options set them.
  bulletin::BulletinJob job;
  // The days of a -W that came after every -D: the date to ignore is then
  // the first day of that window, counted back from the session's today.
  std::optional<int> windowDays;
  // --view, --ansi, --html: the files as typed; --check: the templates,
  // upper-cased.
  std::vector<std::string> files;
  std::optional<std::string> title;  // --title
  int places = 10;                   // --places, 1 to 99
  // --state: the folder of the snapshots, a path of this system as typed;
  // nothing: KSRK_STATE, else KSRKSNAP in the main directory.
  std::optional<std::string> stateFolder;
  // --keep-days: snapshots older than this many days are removed by the
  // run that writes a new one.
  std::optional<int> keepDays;
  bool strict = false;  // --strict: --check counts its notes
  // --keep-going: a list line that fails is reported and the run goes on.
  bool keepGoing = false;
};

}  // namespace session
