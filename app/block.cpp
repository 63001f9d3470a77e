/*
 * Copies, changes and searches rectangles and connected areas of a document's cells. glyph_at and
 * put both turn a NUL glyph into a blank, so no write here cuts a row's text short. take_block
 * lifts cells into a Block that no longer depends on the document; the flips change that copy in
 * place, and stamp_block writes it back. Rectangles are clipped before use, and a flood's region
 * is gathered in full before its first cell changes.
 */
#include "app/block.h"

#include <algorithm>

#include "ioedc/mirror.h"

namespace tap {

namespace {

// A NUL ends a row's text: no cell holds one, a blank stands in for it.
std::uint8_t glyph_at(const Document& d, int col, int row)
{
    const auto g = static_cast<std::uint8_t>(d.textrow(row)[col]);
    return g == 0 ? ' ' : g;
}

std::uint8_t attr_at(const Document& d, int col, int row) { return static_cast<std::uint8_t>(d.attrrow(row)[col]); }

void put(Document& d, int col, int row, std::uint8_t glyph, std::uint8_t attr)
{
    d.textrow(row)[col] = static_cast<char>(glyph == 0 ? ' ' : glyph);
    d.attrrow(row)[col] = static_cast<char>(attr);
}

}  // namespace

// A rectangle wholly outside comes back inverted: in an 80-column document, columns 85 to 90
// become 85 to 79. Callers must test for this, as take_block does, or loop upwards from left to
// right, which then does nothing.
Rect clip(const Document& d, Rect r)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, d.width - 1), std::min(r.bottom, d.rows - 1)};
}

Block take_block(const Document& d, Rect r)
{
    r = clip(d, r);
    Block b;
    if (r.left > r.right || r.top > r.bottom)
        return b;
    b.width = r.right - r.left + 1;
    b.height = r.bottom - r.top + 1;
    b.glyphs.reserve(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    b.attrs.reserve(b.glyphs.capacity());
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col) {
            b.glyphs.push_back(glyph_at(d, col, row));
            b.attrs.push_back(attr_at(d, col, row));
        }
    return b;
}

void blank_rect(Document& d, Rect r)
{
    fill_rect(d, r, {Fill::all, ' ', static_cast<std::uint8_t>(blank_attr)});
}

// The mask takes the whole high nibble, so a space with attribute 0x07 is blank, while one with
// 0x17 or 0x80 is not.
bool blank_cell(std::uint8_t glyph, std::uint8_t attr)
{
    return (glyph == ' ' || glyph == 0 || glyph == 0xFF) && (attr & 0xF0) == 0;
}

void stamp_block(Document& d, const Block& b, int x, int y, bool transparent)
{
    for (int row = 0; row < b.height; ++row) {
        const int to_row = y + row;
        if (to_row < 0 || to_row >= d.rows)
            continue;
        for (int col = 0; col < b.width; ++col) {
            // x and y may be negative: with x at -2, block column 2 is the first to land, in
            // document column 0.
            const int to_col = x + col;
            if (to_col < 0 || to_col >= d.width)
                continue;
            if (transparent && blank_cell(b.glyph(col, row), b.attr(col, row)))
                continue;
            put(d, to_col, to_row, b.glyph(col, row), b.attr(col, row));
        }
    }
}

void flip_left_right(Block& b)
{
    for (int row = 0; row < b.height; ++row) {
        const auto first = static_cast<std::ptrdiff_t>(b.index(0, row));
        std::reverse(b.glyphs.begin() + first, b.glyphs.begin() + first + b.width);
        std::reverse(b.attrs.begin() + first, b.attrs.begin() + first + b.width);
    }
    for (std::uint8_t& g : b.glyphs)
        g = mirror_left_right(g);
}

void flip_top_bottom(Block& b)
{
    for (int top = 0, bottom = b.height - 1; top < bottom; ++top, --bottom)
        for (int col = 0; col < b.width; ++col) {
            std::swap(b.glyphs[b.index(col, top)], b.glyphs[b.index(col, bottom)]);
            std::swap(b.attrs[b.index(col, top)], b.attrs[b.index(col, bottom)]);
        }
    // A pass of its own over all cells, so the middle row of an odd height, which is never
    // swapped, has its glyphs mirrored too.
    for (std::uint8_t& g : b.glyphs)
        g = mirror_top_bottom(g);
}

void fill_cell(Document& d, int col, int row, const FillWith& with)
{
    std::uint8_t glyph = glyph_at(d, col, row);
    std::uint8_t attr = attr_at(d, col, row);
    switch (with.what) {
    case Fill::glyph: glyph = with.glyph; break;
    // Attribute 0x1E filled with 0x2B gives 0x1B here, and 0x2E in the background case.
    case Fill::foreground: attr = static_cast<std::uint8_t>((attr & 0xF0) | (with.attr & 0x0F)); break;
    case Fill::background: attr = static_cast<std::uint8_t>((attr & 0x0F) | (with.attr & 0xF0)); break;
    case Fill::all:
        glyph = with.glyph;
        attr = with.attr;
        break;
    }
    put(d, col, row, glyph, attr);
}

void fill_rect(Document& d, Rect r, const FillWith& with)
{
    r = clip(d, r);
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col)
            fill_cell(d, col, row, with);
}

std::vector<std::pair<int, int>> flood_region(const Document& d, int x, int y)
{
    std::vector<std::pair<int, int>> region;
    if (x < 0 || y < 0 || x >= d.width || y >= d.rows)
        return region;
    const std::uint8_t glyph = glyph_at(d, x, y);
    const std::uint8_t attr = attr_at(d, x, y);
    std::vector<bool> seen(static_cast<size_t>(d.width) * static_cast<size_t>(d.rows));
    const auto visit = [&](int col, int row) {
        // The bounds must be tested before the index is formed: in 80 columns, column -1 of row 1
        // would compute to 79, the last cell of row 0.
        if (col < 0 || row < 0 || col >= d.width || row >= d.rows)
            return;
        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(d.width) + static_cast<size_t>(col);
        if (seen[at] || glyph_at(d, col, row) != glyph || attr_at(d, col, row) != attr)
            return;
        // Marked when queued, not when looked around, so a cell with several matching neighbours
        // enters region once.
        seen[at] = true;
        region.emplace_back(col, row);
    };
    visit(x, y);
    // The region is its own work list: each cell found is looked around once.
    for (size_t next = 0; next < region.size(); ++next) {
        // A copy, not a reference: visit may append to region and move its storage.
        const auto [col, row] = region[next];
        visit(col - 1, row);
        visit(col + 1, row);
        visit(col, row - 1);
        visit(col, row + 1);
    }
    return region;
}

void flood_fill(Document& d, int x, int y, const FillWith& with)
{
    for (const auto& [col, row] : flood_region(d, x, y))
        fill_cell(d, col, row, with);
}

}  // namespace tap
