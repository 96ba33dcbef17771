#pragma once

// Checking a list file as a run reads it: each line with the list
// runner's own splitting and option scan, and each template it names, in
// the list's order, with the names that the earlier templates defined.

#include <string>
#include <string_view>
#include <vector>

#include "check/board.h"
#include "check/finding.h"
#include "check/template_check.h"
#include "io/opener.h"
#include "session/env.h"
#include "session/settings.h"

namespace check {

// The name of a file as findings show it: the host path that the DOS path
// stands for.
std::string ShownPath(std::string_view dos_path);

// Checks the template at dos_path (opened through opener, as a run opens
// it), adding its findings, judged against board when there is one.
// Returns false, with *error set, when it cannot be opened or read.
bool CheckTemplateAt(const io::Opener& opener, std::string_view dos_path,
                     NameRecord* names, std::vector<Finding>* findings,
                     io::FileError* error, const Board* board = nullptr);

// Checks the list file open in list, shown as shown, and every template it
// names. settings holds the main directory of the command line and "KS";
// the lines' M options change it, as in a run, and the CONFIG.KS each
// names is tried through opener; a W counts back from env's today. Each
// template is judged against the board of its line's main directory and
// filters, where that board can be read. The findings of each line come
// before those of its template. A failed read of
// the list throws its FileError.
void CheckListFile(io::OpenFile* list, const std::string& shown,
                   session::RunSettings* settings, const io::Opener& opener,
                   session::Env& env, std::vector<Finding>* findings);

}  // namespace check
