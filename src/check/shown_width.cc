#include "check/shown_width.h"

#include "view/rendering.h"

namespace check {

// The renderer's own reading of the codes, so that the checker measures a
// line as the preview shows it.
ShownItem ShownItemAt(std::string_view line, size_t at) {
  const view::DisplayCode code = view::DisplayCodeAt(line, at);
  if (code.kind != view::DisplayCode::Kind::kNone) {
    return ShownItem{code.length, 0};
  }
  return ShownItem{1, 1};
}

int ShownWidth(std::string_view line) {
  int columns = 0;
  size_t at = 0;
  while (at < line.size()) {
    const ShownItem item = ShownItemAt(line, at);
    columns += item.columns;
    at += item.length;
  }
  return columns;
}

}  // namespace check
