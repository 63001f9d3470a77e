#pragma once
// The workspace repaint: rows composed in page buffer 1, shown in one copy.

namespace tap {

void redraw(char* edscreen, int sx, int sy, int wid, int lines);
void redrawc(char* edscreen, char* colormap, int sx, int sy, int wid, int lines);

}  // namespace tap
