#pragma once
// The rectangle tools' work on the grids (rows of wid + 1 bytes).
#include "ioedc/boxchars.h"

namespace tap {

// Inclusive bounds of the rectangle spanned by two corners, in any order.
struct Rect {
    int left, top, right, bottom;
};
Rect spanned(int x1, int y1, int x2, int y2);

void paintrect(char* colormap, int wid, Rect r, int color);            // attributes only
void makebox(char* edscreen, int wid, Rect r, const BOXCHARS& set);    // frame characters
void paintframe(char* colormap, int wid, Rect r, int color);           // the frame's attributes
void unmakebox(char* edscreen, int wid, Rect r);                       // frame cells become blanks

}  // namespace tap
