#pragma once

// The chart codes: a bar of a place against place 1 of its counter, and a
// strip of the latest days' values, drawn with the block characters of
// code page 437 so that the BBS shows them on any caller's terminal.

#include <cstdint>
#include <vector>

#include "bbsdata/stats_table.h"
#include "text/short_string.h"

namespace bulletin {

// The widths of a bar and a strip without a width code.
constexpr int kBarWidth = 20;
constexpr int kStripWidth = 30;

constexpr char kFullBlock = static_cast<char>(219);
constexpr char kLeftHalfBlock = static_cast<char>(221);
// The shades of a strip's cells, the lightest first; the fourth is the
// full block.
constexpr char kShades[4] = {static_cast<char>(176), static_cast<char>(177),
                             static_cast<char>(178), kFullBlock};

// The length in half cells of the bar of value against leader (the value
// of place 1) in width cells: 2 x width x value / leader, rounded half
// up, at least 1 for a value above 0 and at most 2 x width (the youngest
// age ranks the lower value first, so its later places reach past place
// 1). 0 when the value or the leader is 0 or less.
int BarHalfCells(double value, double leader, int width);

// A bar of half_cells half cells: full blocks, then a left half block
// when the count is odd. No padding.
text::Text BarText(int half_cells);

// The cell of a strip for value against the greatest value of the strip:
// a space for 0 or less, else the shade ceil(4 x value / greatest).
char StripCell(int64_t value, int64_t greatest);

// The strip of the last width days of days (oldest on the left) for daily
// counter index (DateIndex): one cell a day, each shaded against the
// greatest of them. Shorter when fewer days were counted; no padding.
text::Text StripText(const std::vector<bbsdata::CountedDay>& days, int index,
                     int width);

}  // namespace bulletin
