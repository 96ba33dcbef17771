#include "run/command_line.h"
#include "run/list_file.h"
#include "run/run_bulletins.h"

// Placeholder: enough to compile; the run control work replaces this file.

namespace run {

void ParseCommandLine(const std::vector<std::string>&) {}
void ApplyMainDirectoryRule() {}
bool ResolveJobPaths() { return false; }
void RunListFile() {}
void RunBulletins() {}
int Main(int, char**) { return 0; }

}  // namespace run
