#include "console/console.h"

#include "io/file_error.h"
#include "platform/process_end.h"

namespace console {

void FlushScreen(Console& console) {
  int error_number = console.painter.Flush(console.screen);
  if (error_number != 0) io::ThrowIoFailure(error_number);
  // Every step of the run shows itself here, so an interrupt is noticed
  // between two of them, with the screen whole.
  platform::ThrowIfInterrupted();
}

}  // namespace console
