#pragma once

// Checking a list file as a run reads it: each line with the list
// runner's own splitting and option scan, and each template it names, in
// the list's order, with the names that the earlier templates defined.

#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "check/finding.h"
#include "check/template_check.h"
#include "io/opener.h"

namespace app {

// The name of a file as findings show it: the host path that the DOS path
// stands for.
std::string ShownPath(std::string_view dos_path);

// Checks the template at dos_path (opened through opener, as a run opens
// it), adding its findings. Returns false, with *error set, when it cannot
// be opened or read.
bool CheckTemplateAt(const io::Opener& opener, std::string_view dos_path,
                     check::NameRecord* names,
                     std::vector<check::Finding>* findings,
                     io::FileError* error);

// Checks the list file open in list, shown as shown, and every template it
// names. settings holds the main directory of the command line and "KS";
// the lines' M options change it, as in a run. The findings of each line
// come before those of its template. A failed read of the list throws its
// FileError.
void CheckListFile(io::OpenFile* list, const std::string& shown,
                   RunSettings* settings, const io::Opener& opener,
                   std::vector<check::Finding>* findings);

}  // namespace app
