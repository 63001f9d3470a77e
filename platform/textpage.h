#pragma once
// The emulated PC text page: 25 rows of 80 cells, each a character byte then
// its attribute byte. Everything on screen lives here; the presenter shows it.
#include <array>

namespace tap {

inline constexpr int page_cols = 80;
inline constexpr int page_rows = 25;
inline constexpr int page_bytes = page_cols * page_rows * 2;

using vscreen = std::array<unsigned char, page_bytes>;
using vptr = vscreen*;

// The one video page of the program.
vscreen& videopage();

// Byte offset of the cell at column x, row y (both from 1).
constexpr int cell_offset(int x, int y) { return ((y - 1) * page_cols + (x - 1)) * 2; }

// Colour of the terminal area outside the 80 x 25 page (0-15).
int border_color();
void set_border_color(int color);

// What attribute bit 7 shows as: blink (false, the PC's default), or a bright
// background (true, the adapter's blink switched off, as iCE colours need).
bool bright_backgrounds();
void set_bright_backgrounds(bool on);

// The count cells from cells on (a character byte, then its attribute) become
// blanks in attr.
void blank_cells(unsigned char* cells, int count, unsigned char attr);

// Moves every row up by one; the bottom row becomes blanks in attr.
void scroll_page_up(vscreen& page, unsigned char attr);

}  // namespace tap
