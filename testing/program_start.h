#pragma once

// Tests only: how a test starts the program of this build. Natively that
// is the program itself; in a cross build it is the emulator the build was
// configured with (qemu-user for an ARM build, wine for a Windows one),
// followed by the program. The build tells the tests both: KSRK_BINARY,
// and KSRK_EMULATOR, the emulator's command line as a list of C strings
// (empty natively). The POSIX form is program_start_posix.cc.

#include <string>
#include <vector>

namespace fixture {

// The emulator's command line; empty when the programs of this build run
// on this machine as they are.
const std::vector<std::string>& Emulator();
inline bool UnderEmulator() { return !Emulator().empty(); }

// The folder of the shared libraries of the programs' architecture, as a
// multiarch system names it ("/usr/lib/aarch64-linux-gnu"); empty when the
// compiler did not say.
std::string ProgramLibraryDirectory();

// Replaces this process with the program started with args: through the
// emulator when there is one, so that the program sees the environment of
// this process. guest_only holds NAME=VALUE entries meant for the program
// and not for an emulator that would load them itself (LD_PRELOAD): qemu
// takes them on its command line, elsewhere they join the environment.
// Ends the process with exit code 127 when nothing could be started.
[[noreturn]] void ExecProgram(const std::vector<std::string>& args,
                              const std::vector<std::string>& guest_only = {});

}  // namespace fixture
