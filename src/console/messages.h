#pragma once

// The messages that end a run, as the console shows them.

#include <string_view>

#include "console/console.h"
#include "io/file_error.h"
#include "text/short_string.h"

namespace console {

// "Error opening ", "Error reading from " or "Error writing to " followed
// by the file: "CONFIG.KS.", "SYSTEM.DAT.", "USERS.DAT.", "HISTORY.DAT.",
// or the list file's, template's or bulletin's path as the run held it,
// quoted: 'list file "RANKS.LST".' Empty for a kind that names no file.
text::Text FileErrorText(const io::FileError& error);

// Shows the file error's text on the status line in light red (nothing
// when the text is empty), then places the cursor below the panel.
void ShowFileError(Console& console, const io::FileError& error);

// Shows "Interrupted" on the status line in light red and places the
// cursor below the panel; nothing when the panel is not drawn yet.
void ShowInterrupted(Console& console);

// Writes "! "<quoted>" - bad option/parameter specified." at the cursor in
// light red, and a line end.
void ShowBadOption(Console& console, std::string_view quoted);

}  // namespace console
