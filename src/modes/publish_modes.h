#pragma once

// The preview and publishing modes:
//   --view FILE...               a bulletin as a caller sees it
//   --ansi [--title=TEXT] FILE   the same as an ANSI file with SAUCE
//   --html [--title=TEXT] FILE   the same as a web page
// They follow the conventions of Linux tools rather than the DOS ones of
// a bulletin run: output on standard output, errors as "ksrk: ..." on
// standard error, exit code 0 on success and 1 when a file cannot be read,
// and no panel. Their files are Linux paths, as typed.

#include "session/command.h"
#include "session/env.h"

namespace modes {

// Shows each file of command in turn; a file that cannot be read is
// reported and the others are still shown (exit code 1).
int RunView(const session::Command& command, session::Env& env);

// The one file of command as ANSI (dated by env's today) or as HTML, titled
// by --title or else the file's name. A file that cannot be read throws a
// session::UnreadableFile.
int RunAnsi(const session::Command& command, session::Env& env);
int RunHtml(const session::Command& command, session::Env& env);

}  // namespace modes
