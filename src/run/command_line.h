#pragma once

#include <string>
#include <vector>

namespace run {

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

}  // namespace run
