#pragma once

namespace run {

// Reads the BBS files, then makes the bulletin of the command line or those
// of the list file.
void RunBulletins();

// The program: start-up, parameters, panel, bulletins, "Done". Returns the
// exit code.
int Main(int argc, char** argv);

}  // namespace run
