#include "text/text_file.h"

// Placeholder: enough to compile; the text work replaces it.

namespace text {

bool AtTextEnd(platform::File*) { return true; }
bool ReadTextLine(platform::File*, Text* line) {
  line->Clear();
  return true;
}
bool WriteTextLine(platform::File* file, std::string_view characters) {
  return WriteText(file, characters) && WriteText(file, "\r\n");
}
bool WriteText(platform::File* file, std::string_view characters) {
  int error_number = 0;
  return platform::WriteBytes(file, characters.data(), characters.size(),
                              &error_number);
}

}  // namespace text
