#pragma once

namespace platform {

// Whether other processes' opens are kept apart by file locks. Always yes on
// Linux, where open file description locks are always there. (A test
// reaches the paths of a system without sharing through an Env of its own.)
bool SharingInstalled();

}  // namespace platform
