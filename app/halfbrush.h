#pragma once
// The half-block brush (Alt-D on and off): the cursor stands on the upper or
// lower half of a cell, Up and Down move it by half a row, Space sets that
// pixel to the working foreground (ioedc/halfblock.h keeps the cell's two
// halves as ▀ ▄ █ or a blank), and row 24 shows the pixel's position.
#include "platform/key.h"

namespace tap {

struct Editor;

// Alt-D; while the brush is on, Up, Down (^E, ^X) and Space too.
bool brushclaims(const Editor& e, const Key& k);
void brushkey(Editor& e, const Key& k);

// The pixel at column col, half-row half (two a canvas row, from the top)
// takes the working foreground. Part of a step the caller begins and ends.
void setpixel(Editor& e, int col, int half);

// Row 24's cursor position as the pixel's: the half-row in the place of the row.
void brushstatus(const Editor& e);

}  // namespace tap
