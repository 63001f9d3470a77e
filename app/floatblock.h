#pragma once
// A block floating over the canvas, its top left cell at the cursor, shown
// over the cells without changing them: arrows, PgUp, PgDn and the mouse
// move it, Alt-H and Alt-J flip it, T switches whether its blank cells cover
// what lies under them; Enter stamps it and ends, Alt-V stamps a copy and
// keeps it floating, Esc drops it.
#include "app/block.h"

namespace tap {

struct Editor;

// moved: the block was cut from the canvas (Alt-M), in the undo step begun
// for the cut; Esc before any stamp puts it back where it was.
void floatblock(Editor& e, Block b, bool moved);

}  // namespace tap
