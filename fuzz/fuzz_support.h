#pragma once

// What the fuzz targets share: a scratch directory that is the working
// directory of the whole fuzzing process, a frozen clock, and the clean-up
// that the end of a real run does for free (files that a report left open
// are closed), so that one input cannot change how the next one runs.
//
// The scratch directory becomes the working directory, so run the targets
// with absolute paths for corpora and artifacts (fuzz/run.sh does).

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace fuzz {

// Makes the scratch directory (once) and enters it. Call at the start of
// every input; a run's clock is frozen at FrozenNow() by the fake Env of
// testing/fake_env.h.
void BeginInput();

// 1997-07-03 13:07 (a Thursday); a plain function, so that it can be passed
// as a clock.
platform::LocalTime FrozenNow();

// Closes every file descriptor still open on a file of the scratch
// directory. Call at the end of every input.
void EndInput();

// The scratch directory's absolute path.
const std::string& ScratchDirectory();

// Writes bytes to path (relative to the scratch directory), replacing it.
void PutFile(const std::string& path, std::string_view bytes);
std::string GetFile(const std::string& path);

// Removes every entry of the scratch directory.
void ClearScratchDirectory();

[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz
