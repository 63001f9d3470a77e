#pragma once
// The workspace repaint: rows composed in page buffer 1, shown in one copy.

namespace tap {

void redraw(char* edscreen, int sx, int sy, int wid, int lines);
void redrawc(char* edscreen, char* colormap, int sx, int sy, int wid, int lines);
// The same for rows wider than the screen: cols characters of each row from
// column first on, at sx.
void redrawc(char* edscreen, char* colormap, int sx, int sy, int wid, int lines, int first, int cols);

}  // namespace tap
