#pragma once
// What the user should see: the page with its size, the cursor, the colour
// around the page and what attribute bit 7 shows as. The console builds one
// where the program waits and hands it to the host; the terminal keeps the
// last one to paint again, and its frame writer takes it.
#include "platform/textpage.h"

namespace tap {

struct Frame {
    TextPage page;                     // its geometry is the frame's rows and columns
    int cursor_x = 1;                  // the cursor on the page, from 1
    int cursor_y = 1;
    bool cursor_visible = true;
    int border = 0;                    // PC colour 0-15 around the page
    bool bright_backgrounds = false;   // attribute bit 7: a bright background, not blink
};

}  // namespace tap
