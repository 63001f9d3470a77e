// Canvas mode's policy: every row of a canvas that grows and shrinks within
// its bounds, a screen of it in view; the keys only canvas mode binds;
// typing in the working colour; every change a step of the undo history.
#include <algorithm>

#include "ansifile/canvas.h"
#include "app/canvasarms.h"
#include "app/canvaskeys.h"
#include "app/editor.h"
#include "app/policy.h"
#include "app/startup.h"
#include "app/steps.h"
#include "ioedc/pickers.h"
#include "iolib/retcodes.h"
#include "iolib/screenrows.h"
#include "iolib/settings.h"
#include "iolib/textutil.h"
#include "platform/console.h"
#include "platform/key.h"

namespace tap {

// The page is as large as the screen: the rows above the blank, status and
// key rows (22 on 25 rows), and every column.
int CanvasPolicy::screenrows() const { return workrows(); }
int CanvasPolicy::screencols() const { return con::columns(); }

bool CanvasPolicy::may_resize(int rows) const { return rows >= canvas_min_rows && rows <= canvas_max_rows; }

// A canvas of one screen or less keeps its height.
bool CanvasPolicy::may_drop_row(const Document& d) const { return d.rows > canvas_new_rows; }

namespace {

// Alt with a letter, a digit, a comma or a full stop, and Shift with F1-F10:
// every command has an Alt form, for terminals that send no shifted keys.
int altkeys(const Key& k)
{
    if (k.kind == Key::Kind::resize)
        return retcode::resize;
    using namespace retcode;
    static constexpr struct {
        char ch;
        int code;
    } alts[] = {
        {'i', alt_i}, {'s', alt_s}, {'w', alt_w}, {'t', alt_t}, {'p', alt_p}, {'r', redo},
        {',', prev_set}, {'.', next_set}, {'1', glyph(1)}, {'2', glyph(2)}, {'3', glyph(3)},
        {'4', glyph(4)}, {'5', glyph(5)}, {'6', glyph(6)}, {'7', glyph(7)}, {'8', glyph(8)},
        {'9', glyph(9)}, {'0', glyph(10)},
    };
    for (const auto& a : alts)
        if (k.alt_with(a.ch))
            return a.code;
    if (k.is(KeyName::f4, mod::shift))
        return redo;
    for (int n = 1; n <= 10; ++n)
        if (k.is(fkey_name(n), mod::shift))
            return glyph(n);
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

// The cursor row's colours when typing takes the working colour; each key
// that changes the row is a step.
FieldEdits CanvasPolicy::edits(Editor& e) const
{
    return {e.colourtyping ? e.attrrow(e.y) : nullptr, e.workingattr(),
            [&e](int before, int after) { fieldstep(e, before, after); }};
}

namespace {

// A page of a new size: blank, and the settings that name the status line's
// row given again; the loop shows the rest, the key row with the status line.
void newpage()
{
    inserty = statusrow();
    coly = statusrow();
}

}  // namespace

void CanvasPolicy::begin(Editor& e) const
{
    e.colourtyping = true;
    e.cutnote = source().rows_dropped;
    if (con::follow_screen(screen_attr))
        newpage();
    regrid(e);
    // Every row as wide as the canvas from the start, so that commands on
    // rows not yet shown find them as they would find rows in view.
    for (int i = 0; i < e.lines(); ++i)
        pad(e.rowptr(i), e.wid());
}

bool CanvasPolicy::refit(Editor& e) const
{
    if (!con::fit_page(screen_attr))
        return false;
    newpage();
    regrid(e);
    placeview(e);
    repaint(e);
    return true;
}

void CanvasPolicy::status(const Editor& e) const { canvasstatus(e); }

void CanvasPolicy::help() const { do_canvas_help(); }

// The picker opens on the working colour, and Esc keeps it.
int CanvasPolicy::pickcolor(int working) const { return get_color_from(working); }

// The history starts from the document as the loop's set-up left it.
void CanvasPolicy::started(Editor& e) const { startsteps(e); }

// The history keeps its own copy of the document: a snapshot only says
// that a change begins.
void CanvasPolicy::snapshot(Editor& e) const { openchange(e); }

void CanvasPolicy::undo(Editor& e) const { undostep(e); }

void CanvasPolicy::changing(Editor& e, int first, int last) const { openchange(e, first, last); }

void CanvasPolicy::endchange(Editor& e) const { closechange(e); }

std::string CanvasPolicy::image(const Document& d) const { return canvas_image(d); }

}  // namespace tap
