#pragma once

// The command line: the parameters as the shell split them, read into the
// run settings and the bulletin job before any file is opened.

#include <string>
#include <string_view>
#include <vector>

namespace run {

// The parameters of argv (without the program name): each element one
// parameter, cut to 255 characters; empty elements are skipped.
std::vector<std::string> ParametersFrom(int argc, char** argv);

// Reads every parameter (each upper-cased first) into g_settings and g_job,
// then applies the main directory rule. The first bad parameter ends the
// run through console::ReportBadOption.
void ParseCommandLine(const std::vector<std::string>& parameters);

// Appends "\" to a non-empty main directory that does not end with one (cut
// to 79 characters, so a 79-character value stays as it is).
void ApplyMainDirectoryRule();

// False when either path of g_job is empty; otherwise expands a leading "~"
// (and a "\" after it) in both paths with the main directory and returns
// true.
bool ResolveJobPaths();

// True when the 8 characters are digit, digit, separator, digit, digit,
// separator, digit, digit, with "-", "." or "/" as separators. Only the
// shape counts: 99/99/99 passes.
bool HasDateShape(std::string_view eight);

}  // namespace run
