/*
 * Builds blank canvases with sizes pulled to the nearest bound: 0 rows become 1, 300 columns
 * become 255.
 */
#include "ansifile/canvas.h"

#include <algorithm>

namespace tap {

Canvas blank_canvas(int rows, int width)
{
    Canvas c = blank_document(std::clamp(rows, canvas_min_rows, canvas_max_rows),
                              std::clamp(width, canvas_min_cols, canvas_max_cols));
    keep_width(c);
    return c;
}

void keep_width(Canvas& c)
{
    // A record already there stays as it is, whatever width it gives.
    if (c.width != page_cols && !c.sauce)
        c.sauce = Sauce::blank(c.width, c.rows);
}

}  // namespace tap
