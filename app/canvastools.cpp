#include "app/canvastools.h"

#include "app/editor.h"

namespace tap {

// A tool's step may span several keys (a drag, a floating block until it is
// stamped): it is held open until endstep, which makes it one.
void beginstep(Editor& e)
{
    snapshot(e);
    e.change.held = true;
}

void endstep(Editor& e)
{
    e.change.held = false;
    e.policy.endchange(e);
}

}  // namespace tap
