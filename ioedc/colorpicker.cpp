#include <array>
#include <cstdio>

#include "ioedc/panel.h"
#include "ioedc/pickers.h"
#include "iolib/directvideo.h"
#include "iolib/pagebuf.h"
#include "iolib/retcodes.h"

namespace tap {

namespace {

// An 'x' in every attribute with backgrounds 0-7 straight onto the screen:
// row 5 + b for background b, the column under foreground digit f.
void draw_color_grid()
{
    for (int b = 0; b < 8; ++b) {
        cputchxy(6, 5 + b, static_cast<char>('0' + b), 0x71);
        for (int f = 0; f < 16; ++f)
            cputchxy(9 + 2 * f, 5 + b, 'x', b * 16 + f);
    }
}

}  // namespace

int get_color()
{
    open_panel(color_panel());
    draw_color_grid();
    const int attr = hexfield(13, "07", 0xF0);
    restorescreen(1);
    return attr == 0 ? 7 : attr;  // black on black would hide everything painted with it
}

int get_color_from(int working)
{
    std::array<char, 3> initial{};
    std::snprintf(initial.data(), initial.size(), "%02X", working & 0xFF);
    open_panel(color_panel());
    draw_color_grid();
    int code = 0;
    const int attr = hexfield(13, initial.data(), 0xF0, &code);
    restorescreen(1);
    if (code == retcode::esc)
        return working;
    return attr == 0 ? 7 : attr;
}

}  // namespace tap
