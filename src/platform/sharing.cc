/*
 * Answers true for sharing unless a test has installed a function that answers instead.
 */
#include "platform/sharing.h"

namespace platform {
namespace {
bool (*g_fake_sharing)() = nullptr;
}  // namespace

bool SharingInstalled() {
  return g_fake_sharing != nullptr ? g_fake_sharing() : true;
}

void SetSharingForTesting(bool (*fake)()) { g_fake_sharing = fake; }

}  // namespace platform
