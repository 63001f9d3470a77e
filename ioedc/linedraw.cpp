#include "ioedc/linedraw.h"

#include <initializer_list>

namespace tap {

namespace {

// The editable area of a text grid. A cell outside it reads as -1, which
// equals no member of any set, so the junction step leaves such cells alone.
struct Grid {
    char* cells;
    int wid;
    int lines;

    bool inside(int row, int col) const { return row >= 0 && row < lines && col >= 0 && col < wid; }
    int at(int row, int col) const
    {
        return inside(row, col) ? static_cast<unsigned char>(cells[row * (wid + 1) + col]) : -1;
    }
    void put(int row, int col, char ch) const { cells[row * (wid + 1) + col] = ch; }
};

int code(char member) { return static_cast<unsigned char>(member); }

bool is(int byte, char member) { return byte == code(member); }

bool is_any(int byte, std::initializer_list<char> members)
{
    for (const char m : members)
        if (is(byte, m))
            return true;
    return false;
}

// The cell left of the start of a horizontal line: it lets go of the erased
// line or joins the drawn one. Tests are tried in order; the first match decides.
int left_junction(const BOXCHARS& s, bool erasing, int l, int u, int d)
{
    if (erasing) {
        if (is_any(l, {s.bul, s.blvc, s.bll})) return code(s.bv);
        if (is(l, s.bhc)) return code(s.bur);
        if (is(l, s.bhlc)) return code(s.blr);
        if (is(l, s.bc)) return code(s.brvc);
        return l;
    }
    if (is(l, s.bv)) {
        const bool up = is_any(u, {s.bv, s.bc, s.blvc});
        const bool down = is_any(d, {s.bv, s.bc, s.blvc});
        if (up && down) return code(s.blvc);
        if (is_any(u, {s.bv, s.bc})) return code(s.bll);
        if (is_any(d, {s.bv, s.bc})) return code(s.bul);
        return l;
    }
    if (is(l, s.bur)) return code(s.bhc);
    if (is(l, s.blr)) return code(s.bhlc);
    if (is(l, s.brvc)) return code(s.bc);
    return l;
}

// The cell above the start of a vertical line, likewise.
int top_junction(const BOXCHARS& s, bool erasing, int u, int ul, int ur)
{
    if (erasing) {
        if (is_any(u, {s.bur, s.bul, s.bhc})) return code(s.bh);
        if (is(u, s.blvc)) return code(s.bll);
        if (is(u, s.brvc)) return code(s.blr);
        if (is(u, s.bc)) return code(s.bhlc);
        return u;
    }
    if (is(u, s.bh)) {
        const bool left = is_any(ul, {s.bh, s.bc, s.bhc});
        const bool right = is_any(ur, {s.bh, s.bc, s.bhc});
        if (left && right) return code(s.bhc);
        if (is_any(ul, {s.bh, s.bc})) return code(s.bur);
        if (is_any(ur, {s.bh, s.bc})) return code(s.bul);
        return u;
    }
    if (is(u, s.bll)) return code(s.blvc);
    if (is(u, s.blr)) return code(s.brvc);
    if (is(u, s.bhlc)) return code(s.bc);
    return u;
}

// One cell of a horizontal line's path: a crossing loses or gains the
// horizontal stroke, a horizontal piece goes, anything else becomes one.
char toggle_horizontal(const BOXCHARS& s, int cell)
{
    if (is(cell, s.bv)) return s.bc;
    if (is(cell, s.bh)) return ' ';
    if (is_any(cell, {s.brvc, s.blvc, s.bc, s.bhlc, s.bhc})) return s.bv;
    return s.bh;
}

char toggle_vertical(const BOXCHARS& s, int cell)
{
    if (is(cell, s.bh)) return s.bc;
    if (is(cell, s.bv)) return ' ';
    if (is_any(cell, {s.bc, s.blvc, s.brvc, s.bhlc, s.bhc})) return s.bh;
    return s.bv;
}

}  // namespace

void hline(char* edscreen, int wid, int lines, int x, int y, const BOXCHARS& set)
{
    const Grid g{edscreen, wid, lines};
    const int here = g.at(y, x);
    const bool erasing = is_any(here, {set.bh, set.bc});
    if (g.inside(y, x - 1)) {
        const int l = g.at(y, x - 1);
        g.put(y, x - 1, static_cast<char>(left_junction(set, erasing, l, g.at(y - 1, x - 1), g.at(y + 1, x - 1))));
    }
    for (int col = x; col < wid; ++col)
        g.put(y, col, toggle_horizontal(set, g.at(y, col)));
}

void vline(char* edscreen, int wid, int lines, int x, int y, const BOXCHARS& set)
{
    const Grid g{edscreen, wid, lines};
    const int here = g.at(y, x);
    const bool erasing = is_any(here, {set.bv, set.bc});
    if (g.inside(y - 1, x)) {
        const int u = g.at(y - 1, x);
        g.put(y - 1, x, static_cast<char>(top_junction(set, erasing, u, g.at(y - 1, x - 1), g.at(y - 1, x + 1))));
    }
    for (int row = y; row < lines; ++row)
        g.put(row, x, toggle_vertical(set, g.at(row, x)));
}

}  // namespace tap
