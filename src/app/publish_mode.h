#pragma once

// The preview and publishing modes, chosen by long options:
//   --view FILE...           a bulletin as a caller sees it, on the terminal
//   --ansi [--title=TEXT] FILE   the same as an ANSI file, on standard output
//   --html [--title=TEXT] FILE   the same as a web page, on standard output
//   --json [-M.. -L.. -H.. -D.. -R..] [--places=N]
//                            the statistics of such a run, as JSON
// They follow the conventions of Linux tools rather than the DOS ones of
// a bulletin run: output on standard output, errors as "ksrk: ..." on
// standard error, exit code 0 on success, 1 when a file cannot be read
// and 2 for a usage error, and no panel. The value of a long option
// follows "=", so no word after it is taken for a file; "--" ends the
// options.

#include <optional>
#include <string_view>

namespace app {

// The long options of these modes are rows of the table of long options
// (long_options.cc), which --help lists.

// When the parameters (argv without the program's name) ask for one of
// these modes, runs it and returns its exit code; otherwise returns nothing
// and leaves every other command line to the bulletin run as it was. The
// parameters ask for them when one before any "--" is --view, --ansi,
// --html or --json, or --title or --places with their value.
std::optional<int> RunPublishMode(int argc, char** argv);

}  // namespace app
