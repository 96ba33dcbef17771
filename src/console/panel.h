#pragma once

// The title lines and the framed status panel, with the operations that fill
// its fields. Positions after the title are column,row in the text window.

#include <cstdint>
#include <string_view>

#include "bulletin/job.h"
#include "console/console.h"

namespace console {

// The code page 437 check mark shown in the panel's boxes.
constexpr char kCheckMark = static_cast<char>(251);

// Each operation flushes the console when it is done (FlushScreen), and
// throws as FlushScreen does.

// Clears the screen, shows the title line and the credit line centred on
// screen rows 1 and 2 in light red, and sets the window to rows 4-24.
void DrawTitle(Console& console);
// Clears the window, draws the panel and shows the main directory.
void DrawStatusPanel(Console& console, std::string_view mainDirectory);
// Fills the template, bulletin, level, date and option fields.
void ShowJobPanel(Console& console, const bulletin::BulletinJob& job);
// Rewrites the main directory field ("<Current Directory>" when empty).
void ShowMainDirectory(Console& console, std::string_view mainDirectory);
// Marks the list file box and writes the list file's name.
void ShowListFile(Console& console, std::string_view listFileName);
// Replaces the status line with the first 69 characters of message, in
// colour; the colour stays current.
void ShowStatus(Console& console, std::string_view message, uint8_t colour);

// Places the cursor at window position 1,15, the row below the panel,
// where the shell prompt follows the run.
void PlaceCursorBelowPanel(Console& console);

}  // namespace console
