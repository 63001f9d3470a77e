#include "iolib/redraw.h"

#include <string>

#include "iolib/pagebuf.h"
#include "iolib/textutil.h"

namespace tap {

// Both repaints compose in buffer 1 over a copy of the screen, so every cell
// outside the rows stays as it was, and show the result in one page copy.

void redraw(char* edscreen, int sx, int sy, int wid, int lines)
{
    savescreen(1);
    for (int i = 0; i < lines; ++i)
        pad(edscreen + i * (wid + 1), wid);
    for (int i = 0; i < lines; ++i)
        bwrite(1, sx, sy + i, edscreen + i * (wid + 1));
    restorescreen(1);
}

void redrawc(char* edscreen, char* colormap, int sx, int sy, int wid, int lines)
{
    if (colormap == nullptr) {
        redraw(edscreen, sx, sy, wid, lines);
        return;
    }
    savescreen(1);
    for (int i = 0; i < lines; ++i)
        pad(edscreen + i * (wid + 1), wid);
    for (int i = 0; i < lines; ++i)
        cwrite(1, sx, sy + i, edscreen + i * (wid + 1), colormap + i * (wid + 1));
    restorescreen(1);
}

void redrawc(char* edscreen, char* colormap, int sx, int sy, int wid, int lines, int first, int cols)
{
    savescreen(1);
    const auto n = static_cast<size_t>(cols);
    for (int i = 0; i < lines; ++i) {
        char* row = edscreen + i * (wid + 1);
        pad(row, wid);
        const std::string text(row + first, n);
        const std::string colours(colormap + i * (wid + 1) + first, n);
        cwrite(1, sx, sy + i, text.c_str(), colours.c_str());
    }
    restorescreen(1);
}

}  // namespace tap
