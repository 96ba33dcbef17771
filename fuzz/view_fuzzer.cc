// Renders a bulletin of arbitrary bytes and reads each of its outputs back
// with the test readers (an ANSI.SYS-style terminal, an xterm, the web
// page's screens): every output must show the rendering's cells, the ANSI
// file must end with its Ctrl-Z and SAUCE record, the web page must hold no
// markup that the bulletin brought, and the plain text must be the glyphs
// of the cells.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "testing/shown_cells.h"
#include "view/ansi.h"
#include "view/html.h"
#include "view/rendering.h"
#include "view/terminal.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "property failed: %s\n", what.c_str());
  std::abort();
}

// The cells of the rendering; with the ANSI file's stand-in, the control
// bytes that a terminal acts on are "?".
fixture::ShownPages Expected(const view::Rendering& rendering,
                             bool ansi_stand_ins) {
  fixture::ShownPages pages;
  for (const view::Page& page : rendering.pages) {
    if (view::PageShowsNothing(page)) continue;
    fixture::ShownPage shown;
    for (const view::Row& row : page.rows) {
      fixture::ShownRow cells;
      for (int c = 0; c < view::kColumns; ++c) {
        uint8_t character = row[c].character;
        if (ansi_stand_ins &&
            (character == 7 || character == 8 || character == 9 ||
             character == 12 || character == 27)) {
          character = '?';
        }
        cells[c] = {character, row[c].foreground, row[c].background};
      }
      shown.push_back(cells);
    }
    pages.push_back(shown);
  }
  return pages;
}

// Rows at the end of a page that show nothing: a prompt after the last
// line end leaves such a row on the terminal.
fixture::ShownPages WithoutTrailingBlankRows(fixture::ShownPages pages) {
  for (fixture::ShownPage& page : pages) {
    while (!page.empty()) {
      bool blank = true;
      for (const fixture::ShownCell& cell : page.back()) {
        blank = blank && cell.character == ' ' && cell.background == 0;
      }
      if (!blank) break;
      page.pop_back();
    }
  }
  return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A NUL byte makes a file no text file; the modes refuse it.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (char& c : bytes) {
    if (c == '\0') c = ' ';
  }
  const view::Rendering rendering = view::Render(bytes);
  const fixture::ShownPages cells = Expected(rendering, false);

  const std::string ansi =
      view::AnsiFile(rendering, "FUZZ", view::SauceDate{2026, 12, 22});
  if (ansi.size() < view::kSauceSize + 1 ||
      ansi[ansi.size() - view::kSauceSize - 1] != '\x1a' ||
      ansi.compare(ansi.size() - view::kSauceSize, 7, "SAUCE00") != 0 ||
      ansi.find('\x1a') != ansi.size() - view::kSauceSize - 1) {
    Fail("the ANSI file does not end with Ctrl-Z and its SAUCE record");
  }
  std::string difference = fixture::Difference(Expected(rendering, true),
                                               fixture::CellsOfAnsi(ansi));
  if (!difference.empty()) Fail("ANSI: " + difference);

  const std::string html = view::HtmlPage(rendering, bytes.substr(0, 40));
  difference = fixture::Difference(cells, fixture::CellsOfHtml(html));
  if (!difference.empty()) Fail("HTML: " + difference);
  const size_t body = html.find("<body>");
  for (std::string_view never : {"<script", "</pre><", "<pre><"}) {
    if (html.find(never, body) != std::string::npos) {
      Fail("HTML holds " + std::string(never));
    }
  }

  std::string terminal;
  for (const std::string& piece : view::TerminalText(rendering, false)) {
    terminal += piece;
  }
  difference = fixture::Difference(cells, fixture::CellsOfTerminal(terminal));
  if (!difference.empty()) Fail("terminal: " + difference);
  std::string prompted;
  for (const std::string& piece : view::TerminalText(rendering, true)) {
    prompted += piece;
  }
  difference = fixture::Difference(
      WithoutTrailingBlankRows(cells),
      WithoutTrailingBlankRows(fixture::CellsOfTerminal(prompted)));
  if (!difference.empty()) Fail("terminal with prompts: " + difference);

  if (view::PlainText(rendering) != fixture::GlyphText(cells)) {
    Fail("the plain text is not the glyphs of the cells");
  }
  return 0;
}
