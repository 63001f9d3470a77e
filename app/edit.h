#pragma once

namespace tap {

// The editing loop over the grids (rows of wid + 1 bytes) until End or ^W.
int edit(char* edscreen, char* colormap, int sx, int sy, int* px, int* py, int wid, int lines);
void funkey_help();  // the function-key bar on row 25

}  // namespace tap
