#include "console/screen.h"

// Placeholder model: enough to compile; the console work replaces it.

namespace console {

Screen g_screen;

void ResetScreen() { g_screen = Screen(); }
void SetColour(uint8_t colour) { g_screen.colour = colour; }
void ClearScreen() {}
void ClearWindow() {}
void SetWindow(int, int, int, int) {}
void GotoXY(int, int) {}
void Write(std::string_view) {}
void WriteLineEnd() {}
void WriteLine(std::string_view characters) {
  Write(characters);
  WriteLineEnd();
}
int WhereX() { return 1; }
int WhereY() { return 1; }

}  // namespace console
