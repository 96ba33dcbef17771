#pragma once

namespace platform {

// Whether other processes' opens are kept apart by file locks. Always yes on
// Linux, where open file description locks are always there.
bool SharingInstalled();

// Tests only: SharingInstalled() returns fake() until called again with
// nullptr, so that the paths of a system without sharing can be reached.
void SetSharingForTesting(bool (*fake)());

}  // namespace platform
