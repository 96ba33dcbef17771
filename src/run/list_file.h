#pragma once

namespace run {

// Makes one bulletin for each usable line of the list file, applying each
// line's options and running the passes again where they changed. Returns
// at the end of the list file; every failure ends the run.
void RunListFile();

}  // namespace run
