#pragma once
// What the pickers and the help panel share: drawing a panel text into a page
// buffer, and the two-digit hexadecimal selection field.
#include "ioedc/paneltext.h"

namespace tap {

// Sets the panel colour (blue on light grey, attribute 0x71) in bback/bfore.
void panel_colors();

// Writes every row of the panel into page buffer b in the panel colour.
void bwrite_panel(int b, const PanelText& panel);

// Shows the panel over the screen, which stays visible around it: the
// screen saved in page buffer 1 (restorescreen(1) puts it back) and in
// buffer 0, the panel written into buffer 0 in the panel colour, buffer 0
// shown.
void open_panel(const PanelText& panel);

// Edits a two-character field holding initial at column 26 of screen row y and
// reads it as hexadecimal. A field without a leading hex digit gives fallback.
// The result is kept to the low eight bits: a code or an attribute byte.
// *code, when given, receives the exit code of the key that ended the field.
int hexfield(int y, const char* initial, int fallback, int* code = nullptr);

}  // namespace tap
