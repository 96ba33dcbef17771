#include "console/console.h"

#include "io/file_error.h"

namespace console {

void FlushScreen(Console& console) {
  int error_number = console.painter.Flush(console.screen);
  if (error_number != 0) io::ThrowIoFailure(error_number);
}

}  // namespace console
