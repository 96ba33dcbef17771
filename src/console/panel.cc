#include "console/panel.h"

#include "console/screen.h"

// Placeholder panel: enough to compile; the console work replaces it.

namespace console {

void DrawTitle() {}
void DrawStatusPanel(std::string_view) {}
void ShowJobPanel(const run::BulletinJob&) {}
void ShowMainDirectory(std::string_view) {}
void ShowListFile(std::string_view) {}
void ShowStatus(std::string_view, uint8_t colour) { SetColour(colour); }

}  // namespace console
