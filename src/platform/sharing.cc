/*
 * Answers yes as a constant, without probing the system or keeping state.
 */
#include "platform/sharing.h"

namespace platform {

bool SharingInstalled() { return true; }

}  // namespace platform
