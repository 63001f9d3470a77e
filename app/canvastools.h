#pragma once
// The state of canvas mode's block, mouse and half-block tools, kept with
// the editing loop's other state (app/editor.h), and the two calls that make
// each of their changes one undo step.
#include "app/block.h"
#include "ioedc/recttools.h"

namespace tap {

struct Editor;

// A marked block: one corner at (x, y); the other the cursor until it is
// taken (at x2, y2).
struct Mark {
    bool on = false;
    bool set = false;
    int x = 0, y = 0;
    int x2 = 0, y2 = 0;
};

// The half-block brush: on, the cursor stands on the upper or lower half of
// its cell.
struct Brush {
    bool on = false;
    bool lower = false;
};

// A mouse drag under way: what it does and the last place it reached (a
// cell, or for the brush a half-cell row).
struct Drag {
    enum class Kind { none, draw, mark, brush };
    Kind kind = Kind::none;
    int x = 0, y = 0;
    bool changed = false;  // it has drawn: its step is open
};

// A floating block, as the status line shows it.
struct FloatStatus {
    bool on = false;
    int width = 0, height = 0;
    bool transparent = false;
};

struct CanvasTools {
    Mark mark;
    // What the last repaint showed of the mark: none, or shown_rect.
    mutable bool mark_shown = false;
    mutable Rect shown_rect{};
    Block copy;  // Alt-C and Alt-X's, for Alt-V: kept for the run
    FloatStatus floating;
    Brush brush;
    Drag drag;
};

// A change made by a tool is one undo step: begun before the document
// changes, ended once the change is whole.
void beginstep(Editor& e);
void endstep(Editor& e);

}  // namespace tap
