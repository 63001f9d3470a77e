/*
 * Fills, frames and clears rectangles in flat character and colour grids. spanned puts two corners
 * in order; the other functions need bounds ordered that way and lying inside the grid, as nothing
 * is clipped or checked.
 */
#include "ioedc/recttools.h"

#include <algorithm>

namespace tap {

namespace {

// The stride is wid + 1: with wid 80, row 2, column 3 is byte 2 * 81 + 3 = 165.
char& cell(char* grid, int wid, int row, int col) { return grid[row * (wid + 1) + col]; }

}  // namespace

Rect spanned(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void paintrect(char* colormap, int wid, Rect r, int color)
{
    const char attr = static_cast<char>(color);
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col)
            cell(colormap, wid, row, col) = attr;
}

// The frame goes on in a fixed order (edges, then the four corners), so that
// where corners coincide in a one-row, one-column or one-cell box the later
// corner stands.
void makebox(char* edscreen, int wid, Rect r, const BOXCHARS& set)
{
    for (int col = r.left + 1; col <= r.right - 1; ++col) {
        cell(edscreen, wid, r.top, col) = set.bh;
        cell(edscreen, wid, r.bottom, col) = set.bh;
    }
    for (int row = r.top; row <= r.bottom - 1; ++row) {
        cell(edscreen, wid, row, r.left) = set.bv;
        cell(edscreen, wid, row, r.right) = set.bv;
    }
    // In a one-row box bll replaces bul and blr replaces bur; in a one-column box bur and blr
    // stay; a single cell ends as blr.
    cell(edscreen, wid, r.top, r.left) = set.bul;
    cell(edscreen, wid, r.bottom, r.left) = set.bll;
    cell(edscreen, wid, r.top, r.right) = set.bur;
    cell(edscreen, wid, r.bottom, r.right) = set.blr;
}

void paintframe(char* colormap, int wid, Rect r, int color)
{
    // Four rectangles one cell thick. Corner cells are painted twice with the same colour, which
    // changes nothing.
    paintrect(colormap, wid, {r.left, r.top, r.right, r.top}, color);
    paintrect(colormap, wid, {r.left, r.bottom, r.right, r.bottom}, color);
    paintrect(colormap, wid, {r.left, r.top, r.left, r.bottom}, color);
    paintrect(colormap, wid, {r.right, r.top, r.right, r.bottom}, color);
}

void unmakebox(char* edscreen, int wid, Rect r)
{
    for (int col = r.left; col <= r.right; ++col) {
        cell(edscreen, wid, r.top, col) = ' ';
        cell(edscreen, wid, r.bottom, col) = ' ';
    }
    for (int row = r.top; row <= r.bottom; ++row) {
        cell(edscreen, wid, row, r.left) = ' ';
        cell(edscreen, wid, row, r.right) = ' ';
    }
}

}  // namespace tap
