/*
 * Turns mouse reports into canvas edits, cursor moves and scrolling. mousekey is the way in: it
 * drops shifted events, handles the wheel at once and passes the rest to press, drag or enddrag.
 * Those three share e.tools.drag, which a press fills with a kind and a start cell, a drag moves
 * on to the newest cell, and enddrag clears. Its changed flag means that an undo step is open: it
 * is set along with beginstep at the first painting, and enddrag answers it with endstep. Screen
 * cells count from 1, canvas cells from 0.
 */
#include "app/mouse.h"

#include <algorithm>
#include <cstdlib>

#include "app/blocks.h"
#include "app/editor.h"
#include "app/halfbrush.h"
#include "ioedc/glyphsets.h"
#include "iolib/directvideo.h"
#include "iolib/retcodes.h"
#include "iolib/screenrows.h"
#include "iolib/sound.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

// The pointer's screen cell, from 1; a pixel report is mapped through the
// terminal's cell size.
struct ScreenCell {
    int x = 0, y = 0;
    bool lower = false;
};

ScreenCell screencell(const Mouse& m)
{
    if (!m.pixels)
        return {m.x, m.y, false};
    const CellSize size = con::cell_pixels();
    // An unknown cell size would divide by zero below, so the report counts as the top left cell.
    if (size.width <= 0 || size.height <= 0)
        return {1, 1, false};
    // Pixels count from 1 at the screen's top left, as cells do.
    const int px = std::max(m.x - 1, 0), py = std::max(m.y - 1, 0);
    // With cells of 8x16, pixel (17, 25) gives px 16 and py 24: column 3, row 2, and 24 % 16 = 8
    // puts it in the lower half.
    return {px / size.width + 1, py / size.height + 1, py % size.height >= size.height / 2};
}

// Cells on the way from (x0, y0) to (x1, y1), each touching the one before
// by a side or a corner, (x0, y0) left out: a fast drag leaves no gaps.
template <typename Visit>
void path(int x0, int y0, int x1, int y1, Visit visit)
{
    // Bresenham's line, with dy kept negative so that one error term serves both axes. From (0, 0)
    // to (3, 1) it visits (1, 0), (2, 1) and (3, 1); equal ends visit nothing.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
        visit(x0, y0);
    }
}

void scroll(Editor& e, int rows)
{
    // The inner max keeps the clamp's range valid when the document is shorter than the view. With
    // 100 rows, a view of 22 and top 77, a notch of 3 stops at 78.
    const int top = std::clamp(e.top + rows, 0, std::max(0, e.lines() - e.view()));
    // The cursor moves by as much as the view really did, keeping its screen row; this needs the
    // old e.top, so top is stored afterwards.
    e.y = std::clamp(e.y + top - e.top, 0, e.lines() - 1);
    e.top = top;
    repaint(e);
}

// A press on the key row's glyph set, "1░ 2▒ ...": on a key's digit or on
// its glyph, that glyph is the one ^L deposits.
void pickglyph(Editor& e, int x)
{
    const vscreen& page = videopage();
    const auto at = [&](int col) { return col >= 1 && col <= page.cols() ? page[page.offset(col, keyrow())] : 0; };
    const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    // With "1░" at columns 5 and 6, both columns give ░, while the blank at 7 gives 0. The search
    // below then ignores whatever isn't in a glyph set.
    const unsigned char glyph = digit(at(x)) ? at(x + 1) : digit(at(x - 1)) ? at(x) : 0;
    for (const GlyphSet& set : glyph_sets())
        if (glyph != 0 && std::find(set.begin(), set.end(), glyph) != set.end()) {
            e.special = glyph;
            return;
        }
}

void drawcell(Editor& e, int col, int row)
{
    if (col < 0 || col >= e.wid() || row < 0 || row >= e.lines())
        return;
    // The step opens at the first cell that lies on the canvas, before it is written, so a drag
    // that paints nothing leaves no step.
    if (!e.tools.drag.changed) {
        beginstep(e);
        e.tools.drag.changed = true;
    }
    e.rowptr(row)[col] = static_cast<char>(e.special & 0xFF);
    // The background takes the high four bits: background 1 with foreground 14 makes 30.
    e.attrrow(row)[col] = static_cast<char>(e.background * 16 + e.foreground);
}

void press(Editor& e, const Mouse& m, const ScreenCell& at)
{
    enddrag(e);  // one whose release never came
    Drag& d = e.tools.drag;
    // Tested before mousecell, so picking a glyph neither moves the cursor nor starts a drag.
    if (at.y == keyrow() && m.button == MouseButton::left) {
        pickglyph(e, at.x);
        return;
    }
    int col = 0, row = 0;
    if (!mousecell(e, m, col, row))
        return;
    e.x = col;
    e.y = row;
    d = {};
    if (m.button == MouseButton::left) {
        d.kind = e.tools.brush.on ? Drag::Kind::brush : Drag::Kind::draw;
        e.tools.brush.lower = e.tools.brush.on && at.lower;
        d.x = col;
        // The brush counts in half rows: the lower half of row 5 is 11. Nothing is painted yet, so
        // a plain click only places the cursor.
        d.y = e.tools.brush.on ? 2 * row + (at.lower ? 1 : 0) : row;
    } else if (m.button == MouseButton::right) {
        d.kind = Drag::Kind::mark;
        startmark(e, col, row);
    }
}

void drag(Editor& e, const Mouse& m, const ScreenCell& at)
{
    Drag& d = e.tools.drag;
    int col = 0, row = 0;
    dragcell(e, m, col, row);
    switch (d.kind) {
    case Drag::Kind::none: return;
    case Drag::Kind::mark: break;
    case Drag::Kind::draw:
        if ((e.special & 0xFF) == 0) {
            beep();  // nothing to draw with yet: once a drag
            d.kind = Drag::Kind::none;
            return;
        }
        // path leaves out its start, so the pressed cell is painted here, once.
        if (!d.changed)
            drawcell(e, d.x, d.y);
        path(d.x, d.y, col, row, [&](int x, int y) { drawcell(e, x, y); });
        repaint(e);
        break;
    case Drag::Kind::brush: {
        const int half = 2 * row + (at.lower ? 1 : 0);
        if (!d.changed) {
            beginstep(e);
            d.changed = true;
            setpixel(e, d.x, d.y);
        }
        path(d.x, d.y, col, half, [&](int x, int y) { setpixel(e, x, y); });
        repaint(e);
        e.tools.brush.lower = at.lower;
        d.y = half;
        d.x = col;
        e.x = col;
        e.y = row;
        // Returns early because d.y holds half rows here; the shared ending below would overwrite
        // it with a whole row.
        return;
    }
    }
    d.x = col;
    d.y = row;
    e.x = col;
    e.y = row;
}

}  // namespace

// Harmless with no drag under way: both tests fail and the state is just cleared, which is why
// press can call it every time.
void enddrag(Editor& e)
{
    Drag& d = e.tools.drag;
    if (d.kind == Drag::Kind::mark)
        setmark(e, e.tools.mark.x, e.tools.mark.y, e.x, e.y);
    if (d.changed)
        endstep(e);
    d = {};
}

bool opens_panel(int retcd)
{
    using namespace retcode;
    return retcd == f1 || retcd == f2 || retcd == f5 || retcd == f6 || retcd == alt_s;
}

bool mouseclaims(const Editor&, const Key& k) { return k.kind == Key::Kind::mouse; }

void mousekey(Editor& e, const Key& k)
{
    // Shift with the mouse is the terminal's own selection where it passes it on.
    if (k.mods & mod::shift)
        return;
    const Mouse& m = k.mouse;
    const ScreenCell at = screencell(m);
    // Wheel events end here whatever their action; buttons other than up and down are swallowed.
    if (m.wheel()) {
        if (m.button == MouseButton::wheel_up || m.button == MouseButton::wheel_down)
            scroll(e, m.button == MouseButton::wheel_up ? -wheel_rows : wheel_rows);
        return;
    }
    switch (m.action) {
    case MouseAction::press: press(e, m, at); break;
    case MouseAction::drag: drag(e, m, at); break;
    case MouseAction::release: enddrag(e); break;
    case MouseAction::move: break;
    }
}

bool mousecell(const Editor& e, const Mouse& m, int& col, int& row)
{
    const ScreenCell at = screencell(m);
    col = e.left + at.x - e.sx;
    row = e.top + at.y - e.sy;
    // col and row are set even when this is false. The last test matters where the document ends
    // above the view's bottom.
    return e.incols(col) && at.y >= e.sy && at.y < e.sy + e.view() && row < e.lines();
}

void dragcell(const Editor& e, const Mouse& m, int& col, int& row)
{
    const ScreenCell at = screencell(m);
    col = std::clamp(e.left + at.x - e.sx, 0, e.wid() - 1);
    // Limited first to one row beyond the view, then to the document: with top 10, a view of 22
    // and 30 rows, a pointer far below gives 32, then 29.
    row = std::clamp(e.top + at.y - e.sy, e.top - 1, e.top + e.view());
    row = std::clamp(row, 0, e.lines() - 1);
}

bool lowerhalf(const Mouse& m) { return screencell(m).lower; }

}  // namespace tap
