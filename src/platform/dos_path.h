#pragma once

// DOS paths as the program holds them, turned into host paths. A path is
// used up to its first 79 characters; backslashes separate components; a
// leading drive "X:" stands for the directory named by $KSRK_DRIVE_X; and
// names are case-insensitive, as they are on DOS.

#include <string>
#include <string_view>

namespace platform {

// The longest path the program uses; a longer one is cut before use.
constexpr size_t kMaxDosPath = 79;

// The host path for a DOS path:
// - cut to 79 characters, every backslash made a slash;
// - a leading drive "X:" (an ASCII letter and a colon) replaced by the value
//   of KSRK_DRIVE_X (the letter upper-cased) when that variable is set, so
//   "C:\BBS" becomes "$KSRK_DRIVE_C/BBS" and "C:FOO" "$KSRK_DRIVE_CFOO"; an
//   unset drive leaves the path as it is (and the open then fails as any
//   missing file does);
// - each component that does not exist exactly is replaced by the first
//   entry of its directory, in byte order of the names, that matches it with
//   ASCII letters compared case-insensitively. A component that matches no
//   entry stays as it is, and so does everything after it, so a file to be
//   created gets the name as the run holds it.
// A path holding a NUL byte names no host file (see HoldsNul): nothing at
// or after the NUL is looked up.
std::string HostPathFor(std::string_view dos_path);

// True when the first 79 characters of dos_path hold a NUL byte: such a path
// names no file, and opening it fails.
bool HoldsNul(std::string_view dos_path);

// What became of a DOS path on its way to the host, for a diagnostic that
// tells the sysop which file was tried.
struct HostPathReport {
  // HostPathFor's answer, with the working directory put in front of a
  // relative one.
  std::string hostPath;
  bool cut = false;        // the DOS path was longer than 79 characters
  bool holdsNul = false;   // see HoldsNul
  char unmappedDrive = 0;  // the drive letter (upper case) of a path on a
                           // drive whose KSRK_DRIVE_ variable is unset
  // The first folder on the way to the file that does not exist; empty when
  // the file's own folder does.
  std::string missingFolder;
};
HostPathReport ReportHostPath(std::string_view dos_path);

}  // namespace platform
