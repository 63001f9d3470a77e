#include "ansifile/canvas.h"
#include "ansifile/encoder.h"

namespace tap {

// The art as the workspace writer writes it, over every canvas row and with
// blink; a SAUCE record gets the art's size and the canvas height, so rows
// left empty at the bottom come back.
std::string canvas_image(const Canvas& c)
{
    std::string out = ansi_image(c, c.rows, true);
    if (c.sauce)
        out += sauce_tail(*c.sauce, out.size(), c.rows, c.width);
    else if (read_sauce(out))
        // Art whose last bytes happen to read as a record would load back
        // without them; a closing Ctrl-Z, where loading stops anyway, keeps
        // it art.
        out += '\x1a';
    return out;
}

}  // namespace tap
