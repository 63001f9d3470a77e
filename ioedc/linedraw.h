#pragma once
// Line drawing with junctions on the text grid (rows of wid + 1 bytes; lines
// editable rows). Attributes are never changed.
#include "ioedc/boxchars.h"

namespace tap {

// F9: junction at the left end, then toggles the row from column x to wid - 1.
void hline(char* edscreen, int wid, int lines, int x, int y, const BOXCHARS& set);
// F10: junction at the top end, then toggles the column from row y to lines - 1.
void vline(char* edscreen, int wid, int lines, int x, int y, const BOXCHARS& set);

}  // namespace tap
