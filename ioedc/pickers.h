#pragma once
// The special-character picker, the colour picker and the help panel. Each
// restores the screen exactly as it was before it returns.

namespace tap {

int get_specchar();  // a character code, 0-255
int get_color();     // an attribute, 1-255
// Canvas mode's: the field opens on the working attribute, and Esc keeps it.
int get_color_from(int working);
void do_help();
void do_canvas_help();  // the help page, then a page of canvas mode's keys

}  // namespace tap
