#include "ansifile/canvas.h"
#include "ansifile/encoder.h"

namespace tap {

std::string canvas_image(const Canvas& c)
{
    const size_t tail = c.sauce ? 1 + sauce_bytes(*c.sauce) : 1;
    return bytes_of([&](ByteSink& out) { put_canvas_image(out, c); }, ansi_image_room(c, c.rows, true) + tail);
}

// The art as the workspace writer writes it, over every canvas row and with
// blink; a SAUCE record gets the art's size and the canvas height, so rows
// left empty at the bottom come back.
void put_canvas_image(ByteSink& out, const Canvas& c)
{
    const int rows = rows_held(c, c.rows);
    put_ansi_image(out, c, rows, true);
    if (c.sauce)
        put_sauce_tail(out, *c.sauce, out.size(), rows, c.width);
    else if (ends_like_record(out.tail()))
        // Art whose last bytes happen to read as a record would load back
        // without them; a closing Ctrl-Z, where loading stops anyway, keeps
        // it art.
        out.put('\x1a');
}

bool canvas_empty(const Canvas& c) { return saved_row_count(c, c.rows) == 0; }

}  // namespace tap
