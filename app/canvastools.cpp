#include "app/canvastools.h"

#include "app/editor.h"

namespace tap {

// Until the undo history lands in the loop, a step is the loop's snapshot:
// F4 takes the document back to it.
void beginstep(Editor& e) { snapshot(e); }
void endstep(Editor&) {}

}  // namespace tap
