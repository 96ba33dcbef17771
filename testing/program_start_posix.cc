#include "testing/program_start.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#ifndef KSRK_BINARY
#define KSRK_BINARY "ksrk"
#endif
#ifndef KSRK_EMULATOR
#define KSRK_EMULATOR
#endif
#ifndef KSRK_LIBRARY_ARCHITECTURE
#define KSRK_LIBRARY_ARCHITECTURE ""
#endif

namespace fixture {

const std::vector<std::string>& Emulator() {
  static const std::vector<std::string> emulator{KSRK_EMULATOR};
  return emulator;
}

std::string ProgramLibraryDirectory() {
  const std::string architecture = KSRK_LIBRARY_ARCHITECTURE;
  return architecture.empty() ? "" : "/usr/lib/" + architecture;
}

namespace {

// qemu-user sets a guest's variable with -E NAME=VALUE; in the emulator's
// own environment LD_PRELOAD would load a library of the other
// architecture into the emulator.
bool EmulatorSetsGuestVariables() {
  if (!UnderEmulator()) return false;
  std::string_view name = Emulator().front();
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name.starts_with("qemu-");
}

}  // namespace

void ExecProgram(const std::vector<std::string>& args,
                 const std::vector<std::string>& guest_only) {
  std::vector<std::string> command(Emulator());
  const bool on_command_line = EmulatorSetsGuestVariables();
  for (const std::string& entry : guest_only) {
    const size_t eq = entry.find('=');
    if (on_command_line) {
      command.insert(command.end(), {"-E", entry});
    } else if (eq != std::string::npos) {
      setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
    }
  }
  // An emulator that could not read the program would end with an exit
  // code of its own: this one says, as a failed start natively does, that
  // the program could not be started (a test run as another user, whom
  // the build's folder keeps out).
  if (UnderEmulator() && access(KSRK_BINARY, R_OK) != 0) _exit(127);
  command.push_back(KSRK_BINARY);
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The emulator may be named without a folder: it is looked up in PATH.
  execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace fixture
