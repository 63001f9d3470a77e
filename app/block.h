#pragma once
// A block of cells taken from a document, and the work done with blocks and
// regions on a document: copy, blank, stamp, flip, fill and flood fill. Pure
// functions of the document's cells; the arms in app/blocks.cpp call them.
#include <cstdint>
#include <vector>

#include "ansifile/document.h"
#include "ioedc/recttools.h"

namespace tap {

// width x height cells, row by row, each a glyph and its attribute.
struct Block {
    int width = 0, height = 0;
    std::vector<std::uint8_t> glyphs, attrs;

    bool empty() const { return width == 0 || height == 0; }
    std::uint8_t glyph(int col, int row) const { return glyphs[index(col, row)]; }
    std::uint8_t attr(int col, int row) const { return attrs[index(col, row)]; }
    size_t index(int col, int row) const { return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col); }
};

// r clipped to the document's cells; left > right when nothing is left.
Rect clip(const Document& d, Rect r);
// The cells of r (within the document).
Block take_block(const Document& d, Rect r);
// The cells of r become blanks in colour 07.
void blank_rect(Document& d, Rect r);
// The block with its top left cell at (x, y), clipped to the document. With
// transparent, its blank cells leave what lies under them.
void stamp_block(Document& d, const Block& b, int x, int y, bool transparent);
// A cell that shows nothing but black: a space (or NUL, or 255) on black.
bool blank_cell(std::uint8_t glyph, std::uint8_t attr);

// Mirrors the cells' places and their glyphs (ioedc/mirror.h).
void flip_left_right(Block& b);
void flip_top_bottom(Block& b);

// What a fill changes in each cell: the glyph, the foreground, the
// background, or the glyph and the whole attribute.
enum class Fill { glyph, foreground, background, all };
struct FillWith {
    Fill what = Fill::all;
    std::uint8_t glyph = ' ';
    std::uint8_t attr = blank_attr;  // its foreground and background give the colours
};
void fill_cell(Document& d, int col, int row, const FillWith& with);
void fill_rect(Document& d, Rect r, const FillWith& with);
// The cells reached from (x, y) through the four neighbours of each that
// hold the same glyph and attribute as (x, y): the region a flood fill takes.
std::vector<std::pair<int, int>> flood_region(const Document& d, int x, int y);
void flood_fill(Document& d, int x, int y, const FillWith& with);

}  // namespace tap
