#include "app/floatblock.h"

#include <algorithm>

#include "app/editor.h"
#include "app/mouse.h"
#include "iolib/directvideo.h"
#include "iolib/sound.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

struct Floating {
    Block block;
    bool transparent = false;
    bool moved = false;    // cut by Alt-M and not stamped yet
    Block cut;             // what Alt-M cut, and where
    int cut_x = 0, cut_y = 0;
    int grab_x = 0, grab_y = 0;  // where the mouse holds it, from its top left
};

// Over the rows in view, and past the canvas's last row over the screen rows
// below it, where a stamp would add rows.
void show(const Editor& e, const Floating& f)
{
    const Block& b = f.block;
    for (int row = 0; row < b.height; ++row) {
        const int at = e.y + row;
        if (at < e.top || e.screenrow(at) >= e.sy + e.policy.screenrows())
            continue;
        for (int col = 0; col < b.width && e.x + col < e.wid(); ++col) {
            if (!e.incols(e.x + col) || (f.transparent && blank_cell(b.glyph(col, row), b.attr(col, row))))
                continue;
            cputchxy(e.screencol(e.x + col), e.screenrow(at), static_cast<char>(b.glyph(col, row)), b.attr(col, row));
        }
    }
}

// The block goes onto the canvas where it floats; the canvas grows to hold
// its last row, within its bounds. A move's first stamp ends the move's step.
void stamp(Editor& e, Floating& f)
{
    if (!f.moved)
        beginstep(e);
    f.moved = false;
    // As many of the rows it needs as the document may take.
    for (int rows = e.y + f.block.height; rows > e.lines() && !resize(e, rows); --rows) {
    }
    stamp_block(e.doc, f.block, e.x, e.y, f.transparent);
    endstep(e);
}

void putback(Editor& e, Floating& f)
{
    stamp_block(e.doc, f.cut, f.cut_x, f.cut_y, false);
    e.x = f.cut_x;
    e.y = f.cut_y;
    endstep(e);  // nothing changed in the end: no step
}

void place(Editor& e, int x, int y)
{
    e.x = std::clamp(x, 0, e.wid() - 1);
    e.y = std::clamp(y, 0, e.lines() - 1);
}

// Press the left button on the block to take hold of it where it was
// pressed, or elsewhere to bring its corner there; drag it along.
void mouse(Editor& e, Floating& f, const Mouse& m)
{
    if (m.wheel()) {
        if (m.button == MouseButton::wheel_up || m.button == MouseButton::wheel_down)
            place(e, e.x, e.y + (m.button == MouseButton::wheel_up ? -wheel_rows : wheel_rows));
        return;
    }
    if (m.button != MouseButton::left || (m.action != MouseAction::press && m.action != MouseAction::drag))
        return;
    int col = 0, row = 0;
    if (!mousecell(e, m, col, row))
        return;
    if (m.action == MouseAction::press) {
        const bool on = col >= e.x && col < e.x + f.block.width && row >= e.y && row < e.y + f.block.height;
        f.grab_x = on ? col - e.x : 0;
        f.grab_y = on ? row - e.y : 0;
    }
    place(e, col - f.grab_x, row - f.grab_y);
}

}  // namespace

void floatblock(Editor& e, Block b, bool moved)
{
    Floating f;
    f.block = std::move(b);
    f.moved = moved;
    if (moved) {
        f.cut = f.block;
        f.cut_x = e.x;
        f.cut_y = e.y;
    }
    for (;;) {
        placeview(e);
        repaint(e);
        show(e, f);
        e.tools.floating = {true, f.block.width, f.block.height, f.transparent};
        statusline(e);
        con::gotoxy(e.screencol(e.x), e.screenrow(e.y));
        const Key k = con::getkey();
        if (k.kind == Key::Kind::mouse) {
            mouse(e, f, k.mouse);
            continue;
        }
        const int c = k.typed() ? k.ch : 0;
        if (c == keycode::enter) {
            stamp(e, f);
            break;
        }
        if (c == keycode::esc) {
            if (f.moved)
                putback(e, f);
            break;
        }
        if (k.is(KeyName::up) || c == ctrl('E'))
            place(e, e.x, e.y - 1);
        else if (k.is(KeyName::down) || c == ctrl('X'))
            place(e, e.x, e.y + 1);
        else if (k.is(KeyName::left) || c == ctrl('S'))
            place(e, e.x - 1, e.y);
        else if (k.is(KeyName::right) || c == ctrl('D'))
            place(e, e.x + 1, e.y);
        else if (k.is(KeyName::pgup) || c == ctrl('R'))
            place(e, e.x, e.y - e.view());
        else if (k.is(KeyName::pgdn) || c == ctrl('C'))
            place(e, e.x, e.y + e.view());
        else if (k.alt_with('v'))
            stamp(e, f);
        else if (k.alt_with('h'))
            flip_left_right(f.block);
        else if (k.alt_with('j'))
            flip_top_bottom(f.block);
        else if (c == 't' || c == 'T')
            f.transparent = !f.transparent;
        else
            beep();
    }
    e.tools.floating = {};
    placeview(e);
    repaint(e);
}

}  // namespace tap
