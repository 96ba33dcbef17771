#pragma once

// ksrk --check: the templates named on the command line, or every template
// of a list file and the list's lines, checked as a run would read them,
// without the panel and without writing anything but the findings:
//
//   ksrk --check [-Mdir] [-@listfile] [template...]
//
// Findings go to standard output, one a line, as
// "FILE:LINE:COLUMN: warning: TEXT"; a file that cannot be read is named on
// standard error with the diagnostic a run gives it. The exit code is 0
// when nothing was found, 1 when something was (or a file could not be
// read).

#include "session/command.h"
#include "session/env.h"

namespace modes {

// Checks what command names (its files are the templates, upper-cased)
// and returns the exit code. A failed write of the findings throws a
// session::OutputFailure.
int RunCheck(const session::Command& command, session::Env& env);

}  // namespace modes
