#include "console/errors.h"

#include "console/run_end.h"

// Placeholder reports: enough to compile; the console work replaces them.

namespace console {

void ReportFileError(FileOperation, FileKind) { EndRun(0); }
void ReportBadOption(std::string_view) { EndRun(0); }
void StopProgram() { EndRun(0); }

}  // namespace console
