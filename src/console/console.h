#pragma once

// The console layer: the screen model, the painter that shows it on a
// terminal or as plain text, the status panel and the messages. It uses the
// bulletin layer for the job's type only, and the io, platform and text
// layers.
//
// The console of a run: the screen model and the painter that shows it.
// The run owns one and hands it to every operation that shows something.

#include "console/painter.h"
#include "console/screen.h"
#include "platform/process_end.h"

namespace console {

struct Console {
  Screen screen;
  Painter painter;
  // The status panel stands on the screen (DrawStatusPanel), so that an
  // interrupt can be shown on its status line.
  bool panelDrawn = false;
  // The screen as it was when an open began to wait for a lock, to be put
  // back when the open goes through (ShowLockWait, EndLockWait).
  Screen beforeLockWait;
};

// Thrown by FlushScreen (and by the other steps that check) at the first
// step after an interrupt came: the run ends there, with the screen as that
// step left it.
using Interrupted = platform::Interrupted;

// Shows every change made so far on the terminal (nothing to do when the
// screen is written out as plain text at the end). The panel operations
// call it when they are done, so a sysop sees each step before the program
// goes on reading. A failed write throws an io::IoFailure; an interrupt
// that came since the last step throws Interrupted, once.
void FlushScreen(Console& console);

}  // namespace console
