/*
 * Routes keys to the mouse, brush or block tools, in that order, and shows the tools' state on the
 * status row. canvaskey relies on canvasclaims having accepted the key: what the mouse and brush
 * refuse goes to the blocks unchecked.
 */
#include "app/canvaskeys.h"

#include <string>

#include "app/blocks.h"
#include "app/editor.h"
#include "app/halfbrush.h"
#include "app/mouse.h"
#include "iolib/screenrows.h"
#include "platform/console.h"

namespace tap {

bool canvasclaims(const Editor& e, const Key& k)
{
    return mouseclaims(e, k) || brushclaims(e, k) || blockclaims(e, k);
}

void canvaskey(Editor& e, const Key& k)
{
    if (mouseclaims(e, k)) {
        mousekey(e, k);
        return;
    }
    // A drag can hold an undo step open, so it ends before another tool's key acts.
    enddrag(e);
    if (brushclaims(e, k))
        brushkey(e, k);
    else
        blockkey(e, k);
}

void toolstatus(const Editor& e)
{
    brushstatus(e);
    const FloatStatus& f = e.tools.floating;
    if (f.on) {
        // In the place of the load's notes, which are gone by then.
        con::gotoxy(51, statusrow());
        con::cprintf("%-16s", (std::to_string(f.width) + "x" + std::to_string(f.height) + (f.transparent ? " see-thru" : " opaque")).c_str());
    }
    if (e.inbox || e.inclear || e.incolor)
        return;  // a tool's first corner is said there
    // A mark with both corners taken has no tag, so the brush's can show instead.
    const char* tag = f.on                                   ? "<flt>"
                      : e.tools.mark.on && !e.tools.mark.set ? "<blk>"
                      : e.tools.brush.on                     ? "<hbr>"
                                                             : nullptr;
    if (tag != nullptr) {
        con::gotoxy(24, statusrow());
        con::cputs(tag);
    }
}

}  // namespace tap
