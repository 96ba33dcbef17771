/*
 * Turns one option letter into one job flag; it sets flags and never clears them, so repeating a
 * letter changes nothing.
 */
#include "bulletin/job.h"

namespace bulletin {

bool SetDisplayFlag(char letter, BulletinJob* job) {
  switch (letter) {
    case 'A':
      job->nonAbortable = true;
      return true;
    case 'B':
      job->pauseBeginning = true;
      return true;
    case 'E':
      job->pauseEnding = true;
      return true;
    case 'C':
      job->clearScreen = true;
      return true;
    default:
      return false;
  }
}

}  // namespace bulletin
