#pragma once
// Canvas mode's mouse: a left press places the cursor and a left drag draws
// the glyph ^L deposits in the working colour along its path (the brush's
// pixels while the half-block brush is on), one undo step a drag; a right
// drag marks a block; the wheel scrolls the view; a press on the glyph set
// row takes that glyph for ^L.
#include "platform/key.h"

namespace tap {

struct Editor;

inline constexpr int wheel_rows = 3;  // rows a notch of the wheel scrolls

// Every mouse event, in canvas mode (reporting is on only there).
bool mouseclaims(const Editor& e, const Key& k);
void mousekey(Editor& e, const Key& k);
// A drag under way ends as its release would end it (its mark taken, its
// step made): at the release, and before any other key the tools read.
void enddrag(Editor& e);

// Whether the loop's exit code opens a panel (F1, F2, F5, F6, Alt-S), which
// reads its keys with mouse reports off.
bool opens_panel(int retcd);

// The canvas cell under the pointer; false when it is not over the view.
bool mousecell(const Editor& e, const Mouse& m, int& col, int& row);
// The same for a drag, which may go past the view: the nearest cell, or the
// row just past the view's edge, so that dragging there scrolls it.
void dragcell(const Editor& e, const Mouse& m, int& col, int& row);
// The half of the cell under the pointer: the lower one only where the
// terminal reports pixels (the upper one with cell positions).
bool lowerhalf(const Mouse& m);

}  // namespace tap
