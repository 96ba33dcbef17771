#pragma once

// The command line: the parameters as the shell split them, read into the
// run settings and the bulletin job before any file is opened.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "bulletin/job.h"
#include "text/short_string.h"

namespace app {

// A parameter the program does not take: the run ends with
// "! "<quoted>" - bad option/parameter specified."
struct BadOption {
  text::Text quoted;  // the parameter as the run held it, upper-cased
};

// The parameters of argv (without the program name): each element one
// parameter, cut to 255 characters; empty elements are skipped.
std::vector<std::string> ParametersFrom(int argc, char** argv);

// Reads every parameter (each upper-cased first) into settings and job,
// then applies the main directory rule. The first bad parameter throws a
// BadOption. -R counts only where settings->sharing is set.
void ParseCommandLine(const std::vector<std::string>& parameters,
                      RunSettings* settings, bulletin::BulletinJob* job);

// Appends "\" to a non-empty main directory that does not end with one (cut
// to 79 characters, so a 79-character value stays as it is).
void ApplyMainDirectoryRule(text::PathText* directory);

// False when either path of job is empty; otherwise expands a leading "~"
// (and a "\" after it) in both paths with main_directory and returns true.
bool ResolveJobPaths(std::string_view main_directory,
                     bulletin::BulletinJob* job);

// The days of a window option's value (-W, list option W): decimal digits
// only, 0 to 9999; nothing for any other value.
std::optional<int> WindowDays(std::string_view digits);

// True when the 8 characters are digit, digit, separator, digit, digit,
// separator, digit, digit, with "-", "." or "/" as separators. Only the
// shape counts: 99/99/99 passes.
bool HasDateShape(std::string_view eight);

}  // namespace app
