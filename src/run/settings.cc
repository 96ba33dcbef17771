#include "run/settings.h"

namespace run {

RunSettings g_settings;
BulletinJob g_job;

void ResetRunState() {
  g_settings = RunSettings();
  g_job = BulletinJob();
}

}  // namespace run
