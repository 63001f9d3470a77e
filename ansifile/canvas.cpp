#include "ansifile/canvas.h"

#include <algorithm>

namespace tap {

namespace {

constexpr char blank_attr = 7;  // light grey on black, as an ANSI screen starts

// Row r as a blank row: 80 spaces ending in their NUL, attribute 7 in every
// cell and 0 in the byte behind the last.
void blank_row(Canvas& c, int r)
{
    char* t = c.textrow(r);
    std::fill_n(t, ws_stride - 1, ' ');
    t[ws_stride - 1] = '\0';
    char* a = c.attrrow(r);
    std::fill_n(a, ws_stride - 1, blank_attr);
    a[ws_stride - 1] = '\0';
}

}  // namespace

void Canvas::resize(int new_rows)
{
    new_rows = std::clamp(new_rows, canvas_min_rows, canvas_max_rows);
    const int old_rows = rows;
    const size_t bytes = static_cast<size_t>(new_rows) * ws_stride;
    // Room for both grids first: when memory runs out, nothing has changed.
    text.reserve(bytes);
    attrs.reserve(bytes);
    text.resize(bytes);
    attrs.resize(bytes);
    rows = new_rows;
    for (int r = old_rows; r < new_rows; ++r)
        blank_row(*this, r);
}

Canvas blank_canvas(int rows)
{
    Canvas c;
    c.resize(rows);
    return c;
}

}  // namespace tap
