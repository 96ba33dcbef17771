#pragma once

// The line on standard error that follows the screen when a run ends on a
// file error or a bad option. The status line keeps its DOS wording; this
// line tells the sysop on Linux what was tried and why, with the hint that
// applies:
//
//   ksrk: cannot open CONFIG.KS: C:\KS\CONFIG.KS is /srv/dos/c/KS/CONFIG.KS:
//         No such file or directory
//   ksrk: cannot open SYSTEM.DAT: K:\DATA\SYSTEM.DAT: drive K: is not mapped
//         (set KSRK_DRIVE_K)
//   ksrk: bad option "/SRV/X.TPL": a path that begins with / is read as an
//         option; write ./ or use -M and ~
//
// (each one line).

#include <string>
#include <string_view>

#include "io/file_error.h"

namespace console {

// "ksrk: cannot OPEN|READ|WRITE FILE[: DOS PATH][ is HOST PATH]: CAUSE",
// where FILE is "CONFIG.KS" (and the other BBS files, whose DOS path
// follows) or "template DOS PATH" (list file, bulletin); the host path is
// left out when it reads as the DOS path or the drive is not mapped. The
// cause is a hint where one explains the failure (a drive not mapped, a lock
// held by another process, a path holding a NUL), else the system's text
// for the errno, with the missing folder, and a note when the DOS path was
// cut at 79 characters. Reads the environment and the file system to tell.
std::string FileErrorDiagnostic(const io::FileError& error);

// 'ksrk: bad option "QUOTED"', then ": " and the hint when there is one.
std::string BadOptionDiagnostic(std::string_view quoted, std::string_view hint);

}  // namespace console
