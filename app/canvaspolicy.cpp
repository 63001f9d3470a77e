// Canvas mode's policy: every row of a canvas that grows and shrinks within
// its bounds, a screen of it in view; the keys only canvas mode binds; the
// undo snapshot holds every row and the height.
#include <algorithm>

#include "ansifile/canvas.h"
#include "app/canvasarms.h"
#include "app/canvaskeys.h"
#include "app/editor.h"
#include "app/policy.h"
#include "ioedc/pickers.h"
#include "iolib/retcodes.h"
#include "iolib/textutil.h"
#include "platform/key.h"

namespace tap {

int CanvasPolicy::screenrows() const { return 22; }  // screen rows 1-22, as the workspace's

bool CanvasPolicy::may_resize(int rows) const { return rows >= canvas_min_rows && rows <= canvas_max_rows; }

// A canvas of one screen or less keeps its height.
bool CanvasPolicy::may_drop_row(const Document& d) const { return d.rows > canvas_new_rows; }

namespace {

int altkeys(const Key& k)
{
    if (k.alt_with('i'))
        return retcode::alt_i;
    if (k.alt_with('s'))
        return retcode::alt_s;
    if (k.alt_with('w'))
        return retcode::alt_w;
    return -1;
}

// ^Q R and ^Q C go to the first and last row rather than a view up or down.
int quickrows(int second)
{
    switch (second) {
    case 'R':
    case ctrl('L'): return retcode::first_row;
    case 'C':
    case ctrl('C'): return retcode::last_row;
    default: return -1;
    }
}

}  // namespace

const FieldKeys& CanvasPolicy::keys() const
{
    static const FieldKeys canvas = {altkeys, quickrows};
    return canvas;
}

bool CanvasPolicy::claims(const Editor& e, const Key& k) const { return canvasclaims(e, k); }

void CanvasPolicy::claimed(Editor& e, const Key& k) const { canvaskey(e, k); }

void CanvasPolicy::begin(Editor& e) const
{
    e.cutnote = source().rows_dropped;
    regrid(e);
    // Every row as wide as the canvas from the start, so that commands on
    // rows not yet shown find them as they would find rows in view.
    for (int i = 0; i < e.lines(); ++i)
        pad(e.rowptr(i), e.wid());
}

void CanvasPolicy::status(const Editor& e) const { canvasstatus(e); }

void CanvasPolicy::help() const { do_canvas_help(); }

void CanvasPolicy::snapshot(Editor& e) const
{
    // Room for both first, so that running out of memory leaves the old pair whole.
    e.oldedscreen.reserve(e.doc.text.size());
    e.oldcolormap.reserve(e.doc.attrs.size());
    e.oldedscreen.assign(e.doc.text.begin(), e.doc.text.end());
    e.oldcolormap.assign(e.doc.attrs.begin(), e.doc.attrs.end());
    e.oldrows = e.doc.rows;
}

// The canvas also takes back its height of that moment.
void CanvasPolicy::undo(Editor& e) const
{
    resize(e, e.oldrows);
    std::copy(e.oldcolormap.begin(), e.oldcolormap.end(), e.colormap());
    std::copy(e.oldedscreen.begin(), e.oldedscreen.end(), e.edscreen());
    repaint(e);
}

std::string CanvasPolicy::image(const Document& d) const { return canvas_image(d); }

}  // namespace tap
