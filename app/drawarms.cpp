// The drawing tools' arms of the editing loop: the two-press rectangle tools
// and the one-press lines, each with its undo snapshot and repaint. Where
// typing takes the working colour, boxes and drawn lines take it too.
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
    boxarm(e, e.inbox, [&](Rect r) {
        makebox(e.edscreen(), e.wid(), r, *box);
        if (e.colourtyping)
            paintframe(e.colormap(), e.wid(), r, e.workingattr());
    });
}

void unmakeboxarm(Editor& e)
{
    boxarm(e, e.inclear, [&](Rect r) { unmakebox(e.edscreen(), e.wid(), r); });
}

namespace {

// A line drawn (not erased: its key on a line of its own direction) leaves
// line pieces or blanks in the cells it walks; the pieces take the working
// colour. The junction beside its start is the other line's and keeps its
// colour.
void colourline(Editor& e, int dx, int dy, bool erasing)
{
    if (!e.colourtyping || erasing)
        return;
    const char attr = static_cast<char>(e.workingattr());
    for (int c = e.x, r = e.y; c < e.wid() && r < e.lines(); c += dx, r += dy)
        if (e.rowptr(r)[c] != ' ')
            e.attrrow(r)[c] = attr;
}

}  // namespace

void hlinearm(Editor& e)
{
    snapshot(e);
    const char start = e.rowptr(e.y)[e.x];
    hline(e.edscreen(), e.wid(), e.lines(), e.x, e.y, *box);
    colourline(e, 1, 0, start == box->bh || start == box->bc);
    repaint(e);
}

void vlinearm(Editor& e)
{
    snapshot(e);
    const char start = e.rowptr(e.y)[e.x];
    vline(e.edscreen(), e.wid(), e.lines(), e.x, e.y, *box);
    colourline(e, 0, 1, start == box->bv || start == box->bc);
    repaint(e);
}

}  // namespace tap
