#include "console/run_end.h"

namespace console {

void EndRun(int exitCode) { throw RunEnded{exitCode}; }

void EndWithIoFailure(int error_number) { throw RunEnded{error_number}; }

}  // namespace console
