// The drawing tools' arms of the editing loop: the two-press rectangle tools
// and the one-press lines, each with its undo snapshot and repaint.
#include "app/editor.h"
#include "ioedc/boxchars.h"
#include "ioedc/linedraw.h"
#include "ioedc/recttools.h"

namespace tap {

void paintarm(Editor& e)
{
    if (!e.incolor) {
        e.ca = e.x;
        e.cb = e.y;
        e.incolor = 1;
        return;
    }
    // Both grids, so undo gives back the screen from just before the paint.
    snapshot(e);
    e.color = e.background * 16 + e.foreground;
    paintrect(e.colormap(), e.wid(), spanned(e.ca, e.cb, e.x, e.y), e.color);
    e.incolor = 0;
    e.x = e.ca;
    e.y = e.cb;
    repaint(e);
}

// Make box and unmake box share one first corner, a and b.
namespace {
template <typename Apply>
void boxarm(Editor& e, int& pending, Apply apply)
{
    if (!pending) {
        e.a = e.x;
        e.b = e.y;
        pending = 1;
        return;
    }
    snapshot(e);
    apply(spanned(e.a, e.b, e.x, e.y));
    pending = 0;
    e.x = e.a;
    e.y = e.b;
    repaint(e);
}
}  // namespace

void makeboxarm(Editor& e)
{
    boxarm(e, e.inbox, [&](Rect r) { makebox(e.edscreen(), e.wid(), r, *box); });
}

void unmakeboxarm(Editor& e)
{
    boxarm(e, e.inclear, [&](Rect r) { unmakebox(e.edscreen(), e.wid(), r); });
}

void hlinearm(Editor& e)
{
    snapshot(e);
    hline(e.edscreen(), e.wid(), e.lines(), e.x, e.y, *box);
    repaint(e);
}

void vlinearm(Editor& e)
{
    snapshot(e);
    vline(e.edscreen(), e.wid(), e.lines(), e.x, e.y, *box);
    repaint(e);
}

}  // namespace tap
