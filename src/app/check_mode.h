#pragma once

// ksrk --check: the templates named on the command line, or every template
// of a list file and the list's lines, checked as a run would read them,
// without the panel and without writing anything but the findings:
//
//   ksrk --check [-Mdir] [-@listfile] [template...]
//
// Findings go to standard output, one a line, as
// "FILE:LINE:COLUMN: warning: TEXT"; a file that cannot be read is named on
// standard error. The exit code is 0 when nothing was found, 1 when
// something was (or a file could not be read), 2 for a usage error.

#include <string_view>

namespace app {

// Its long option is a row of the table of long options (long_options.cc),
// which --help lists.

// When the parameters hold --check (and no request for help), checks what
// they name, sets *exit_code and returns true; otherwise returns false and
// the run goes on as usual. Called before the console starts, so that the
// screen never mixes with the findings.
bool RunCheckMode(int argc, char** argv, int* exit_code);

}  // namespace app
