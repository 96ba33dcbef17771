#pragma once

// The program's command line as the run reads it: one UTF-8 string a
// parameter, the program's own name first.

#include <string>
#include <vector>

namespace platform {

// The parameters the program was started with. argc and argv are main's;
// where the system hands them over in another encoding than UTF-8, the
// parameters are read from the system itself and converted.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
