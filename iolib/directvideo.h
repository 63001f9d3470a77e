#pragma once
// Direct writes into the video page through crtscreen, at screen column x,
// row y (from 1). Text past the last column continues on the next row; nothing is
// written outside the page. The cursor does not move.

namespace tap {

void sputsxy(int x, int y, const char* st);        // characters only
void sputchxy(int x, int y, char ch);              // character only
void cputchxy(int x, int y, char ch, int attr);    // character and attribute

}  // namespace tap
