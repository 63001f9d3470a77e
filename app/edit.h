#pragma once
#include "ansifile/canvas.h"

namespace tap {

// The editing loop over the grids (rows of wid + 1 bytes) until End or ^W.
int edit(char* edscreen, char* colormap, int sx, int sy, int* px, int* py, int wid, int lines);
// The same loop over a whole canvas, shown 22 rows at a time on screen rows
// 1-22 with the view following the cursor; *py is a canvas row. source: what
// the load left out (rows past the limit are said until the first key).
int editcanvas(Canvas& c, int* px, int* py, const LoadedFile& source = {});

}  // namespace tap
