#include "console/run_end.h"

namespace console {

void EndRun(int exitCode) { throw RunEnded{exitCode}; }

void EndWithIoFailure(int error_number) { throw RunEnded{error_number}; }

// Placeholder: enough to compile; the console work replaces it.
void StartConsole() {}
int FinishRun(const RunEnded& end) { return end.exitCode; }

}  // namespace console
