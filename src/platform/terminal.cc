#include "platform/terminal.h"

// Placeholder: enough to compile; the console work replaces it.

namespace platform {

void BeginTerminal() {}
void PaintCell(const console::Screen&, int, int) {}
void PaintScreen(const console::Screen&) {}
void PaintCursor(const console::Screen&) {}
void FinishTerminal(const console::Screen&) {}
std::string PlainTextScreen(const console::Screen&) { return std::string(); }
const char* GlyphFor(uint8_t) { return " "; }
void WriteStandardOutput(const std::string&) {}

}  // namespace platform
