#include "view/html.h"

#include <cstdint>

#include "text/glyphs.h"
#include "text/title.h"
#include "view/palette.h"

namespace view {
namespace {

// The font stack leads with fonts that hold every glyph of code page 437
// at one width, so that the columns line up.
//
// The 80 columns take the width of the window: the font size is the
// body's width over 48.5 (80 columns of 0.6 em and a little to spare),
// from 6 px (a 360 px phone shows all 80 columns at about 7 px, to be
// zoomed) up to 16 px, which windows from about 810 px show. The
// container unit leaves out a scroll bar; where it is unknown, the
// viewport width less a scroll bar's room serves, and where neither is,
// the page keeps its 16 px. Rows stay 19/16 of the font high.
constexpr std::string_view kStyleHead =
    "html,body{margin:0;background:#000000}"
    "body{padding:clamp(4px,2vw,16px);container-type:inline-size}"
    "pre.screen{display:block;width:80ch;margin:0 0 16px;padding:0;"
    "font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Cascadia Mono\","
    "Consolas,\"Courier New\",monospace;font-size:16px;"
    "font-size:clamp(6px,calc((100vw - 48px) / 48.5),16px);"
    "font-size:clamp(6px,calc(100cqi / 48.5),16px);line-height:1.1875;"
    "white-space:pre;overflow:hidden;"
    "color:#AAAAAA;background:#000000}";

}  // namespace

void AppendHtmlEscaped(std::string* out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&':
        *out += "&amp;";
        break;
      case '<':
        *out += "&lt;";
        break;
      case '>':
        *out += "&gt;";
        break;
      case '"':
        *out += "&quot;";
        break;
      case '\'':
        *out += "&#39;";
        break;
      default:
        *out += c;
    }
  }
}

std::string CleanTitle(std::string_view title) {
  std::string clean;
  size_t at = 0;
  while (at < title.size()) {
    const size_t start = at;
    const int32_t character = text::NextUtf8Character(title, &at);
    if (character < 32 || character == 127 ||
        (character >= 0x80 && character < 0xa0)) {
      clean += "\xEF\xBF\xBD";  // U+FFFD
    } else {
      clean += title.substr(start, at - start);
    }
  }
  return clean;
}

namespace {

std::string Style() {
  std::string style(kStyleHead);
  for (int colour = 0; colour < 16; ++colour) {
    style += ".f" + std::to_string(colour) + "{color:";
    style += kPaletteCss[colour];
    style += "}";
  }
  for (int colour = 0; colour < 16; ++colour) {
    style += ".b" + std::to_string(colour) + "{background:";
    style += kPaletteCss[colour];
    style += "}";
  }
  return style;
}

// The classes of a run of cells; empty for light grey on black, the
// colours of the page itself.
std::string ClassesFor(const Cell& cell) {
  std::string classes;
  if (cell.foreground != kStartForeground) {
    classes = "f" + std::to_string(cell.foreground);
  }
  if (cell.background != kStartBackground) {
    if (!classes.empty()) classes += ' ';
    classes += "b" + std::to_string(cell.background);
  }
  return classes;
}

void AppendRow(std::string* out, const Row& row) {
  const int width = VisibleWidth(row);
  int column = 0;
  while (column < width) {
    const Cell& first = row[column];
    int end = column + 1;
    while (end < width && row[end].foreground == first.foreground &&
           row[end].background == first.background) {
      ++end;
    }
    const std::string classes = ClassesFor(first);
    if (!classes.empty()) *out += "<span class=\"" + classes + "\">";
    for (int c = column; c < end; ++c) {
      AppendHtmlEscaped(out, text::GlyphFor(row[c].character));
    }
    if (!classes.empty()) *out += "</span>";
    column = end;
  }
  *out += '\n';
}

}  // namespace

std::string HtmlPage(const Rendering& rendering, std::string_view title) {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"";
  AppendHtmlEscaped(&out, text::kTitleLine);
  out += "\">\n<title>";
  AppendHtmlEscaped(&out, CleanTitle(title));
  out += "</title>\n<style>";
  out += Style();
  out += "</style>\n</head>\n<body>\n";
  for (const Page& page : rendering.pages) {
    if (PageShowsNothing(page)) continue;
    // The line break right after the tag is one that HTML drops, so that
    // an empty first row stays.
    out += "<pre class=\"screen\">\n";
    for (const Row& row : page.rows) AppendRow(&out, row);
    out += "</pre>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace view
