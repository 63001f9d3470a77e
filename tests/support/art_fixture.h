#pragma once
// ANSI art made for the export and fidelity tests: rows of cells (80 or
// another width), each in its own colours, and a SAUCE record with or
// without the iCE flag.
#include <functional>
#include <string>

namespace tap::test {

struct ArtCell {
    unsigned char glyph;
    unsigned char attr;  // PC attribute: foreground, background, bit 7 blink (or bright background)
};

// Rows of cols cells, every cell after the SGR of its attribute where it
// changes (blink as 5); a full row wraps to the next, as in most art.
std::string cell_art(int rows, const std::function<ArtCell(int row, int col)>& cell, int cols = 80);

// Ctrl-Z and a SAUCE record for an ANSi character file of cols columns and
// rows rows, whose art is art_bytes long.
std::string sauce_tail_for(size_t art_bytes, int rows, bool ice, int cols = 80);

// Every attribute in turn, on glyphs that loaders draw as glyphs (all bytes
// but NUL, BEL, BS, TAB, LF, CR, Ctrl-Z and ESC), shifted from row to row.
ArtCell every_attribute(int row, int col);

}  // namespace tap::test
