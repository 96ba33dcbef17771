#pragma once

// The modes layer: one short function per mode, each over the session
// (bulletin_run.h, check_mode.h, publish_modes.h, json_mode.h). They let
// every failure go; the top of the program turns it into its message.
//
// What a mode of Linux habits makes goes to standard output.

#include <string>
#include <string_view>
#include <vector>

namespace modes {

// Writes text on standard output; a failed write throws a
// session::OutputFailure.
void WriteOut(std::string_view text);

// Writes each line on standard error: what a mode tells of the snapshots'
// store, which does not end it.
void WriteWarnings(const std::vector<std::string>& lines);

}  // namespace modes
