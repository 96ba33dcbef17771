#pragma once

// Every file the program opens goes through OpenWithRetries: with file
// sharing, each kind of file is opened with the access and sharing mode
// that suits its use, and a failed open is tried again, back to back, until
// retryCount attempts have failed.

#include <string_view>

#include "console/errors.h"
#include "platform/file.h"

namespace run {

// The open mode of a kind of file, with or without file sharing.
platform::OpenMode OpenModeFor(console::FileKind kind, bool sharing);

// Opens path (its first 79 characters) as the given kind of file, in the
// mode OpenModeFor gives for it as SharingInstalled() answers now, making
// exactly g_settings.retryCount attempts back to back (one when the count is
// not positive). Returns with the file open at its start; when no attempt
// succeeds, reports an opening error for kind and does not return.
void OpenWithRetries(platform::File* file, std::string_view path,
                     console::FileKind kind);

// Closes the file; a failure ends the run as an unexpected input/output
// failure.
void CloseOrEnd(platform::File* file);

}  // namespace run
