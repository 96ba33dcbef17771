/*
 * Holds the single instances of the run's settings and job, which are reset by assigning fresh
 * values and whose display flags are switched on by letter.
 */
#include "run/settings.h"

namespace run {

RunSettings g_settings;
BulletinJob g_job;

void ResetRunState() {
  // This leaves retryCount at 0, so it must be set again before files are opened.
  g_settings = RunSettings();
  g_job = BulletinJob();
}

bool SetDisplayFlag(char letter) {
  switch (letter) {
    case 'A':
      g_job.nonAbortable = true;
      return true;
    case 'B':
      g_job.pauseBeginning = true;
      return true;
    case 'E':
      g_job.pauseEnding = true;
      return true;
    case 'C':
      g_job.clearScreen = true;
      return true;
    default:
      return false;
  }
}

}  // namespace run
