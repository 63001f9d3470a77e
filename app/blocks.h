#pragma once
// Canvas mode's blocks: Alt-B marks one by two corners (Shift+arrows from
// the cursor too; Esc drops the mark); Alt-C, Alt-X and Alt-E copy, cut and
// erase it; Alt-V floats the copy at the cursor and Alt-M the block itself
// (app/floatblock.h); Alt-H and Alt-J flip it; Alt-F fills it, or without a
// mark floods from the cursor. The mark is shown over the page, the cells
// keep their own colours.
#include "ioedc/recttools.h"
#include "platform/key.h"

namespace tap {

struct Editor;

// The keys above, while they mean something: Esc only with a mark, Left and
// Right (^S, ^D) while the mark's second corner follows the cursor.
bool blockclaims(const Editor& e, const Key& k);
void blockkey(Editor& e, const Key& k);

// A mark at (x, y) whose other corner is the cursor; a mark from corner to
// corner; none.
void startmark(Editor& e, int x, int y);
void setmark(Editor& e, int x1, int y1, int x2, int y2);
void dropmark(Editor& e);
// The marked cells, clipped to the canvas; false when there is no mark.
bool markrect(const Editor& e, Rect& r);

// Over the page after a repaint: the marked cells in view, reversed.
void showmark(const Editor& e);
// The mark is not as the page shows it: the view needs a repaint.
bool markmoved(const Editor& e);

}  // namespace tap
