/*
 * Lets the cursor draw in half cells. brushclaims says which keys belong to the brush, and
 * brushkey carries them out. The position is shared between e.y and the brush's lower flag, which
 * together give pixel row 2 * e.y, plus 1 for the lower half.
 */
#include "app/halfbrush.h"

#include "app/editor.h"
#include "ioedc/halfblock.h"
#include "iolib/directvideo.h"
#include "iolib/screenrows.h"
#include "iolib/sound.h"
#include "platform/console.h"

namespace tap {

namespace {

bool updown(const Key& k, KeyName arrow, char wordstar)
{
    return k.is(arrow) || (k.typed() && k.ch == ctrl(wordstar));
}

// From the upper half of row 3 (pixel row 6) this goes to the lower half of row 2 (pixel row 5).
// At the top of row 0 it beeps and stays.
void halfup(Editor& e)
{
    Brush& b = e.tools.brush;
    if (b.lower)
        b.lower = false;
    else if (e.y > 0) {
        --e.y;
        b.lower = true;
    } else
        beep();
}

// Past the last row's lower half the canvas grows by a row, as Down does.
void halfdown(Editor& e)
{
    Brush& b = e.tools.brush;
    if (!b.lower)
        b.lower = true;
    else if (e.y < e.lines() - 1 || resize(e, e.lines() + 1)) {
        ++e.y;
        b.lower = false;
    } else
        beep();
}

}  // namespace

bool brushclaims(const Editor& e, const Key& k)
{
    // Claimed even while the brush is off, since this key also turns it on.
    if (k.alt_with('d'))
        return true;
    return e.tools.brush.on && (updown(k, KeyName::up, 'E') || updown(k, KeyName::down, 'X') || (k.typed() && k.ch == ' '));
}

// Pass only keys that brushclaims accepted: the last branch takes whatever is left as Space and
// draws.
void brushkey(Editor& e, const Key& k)
{
    Brush& b = e.tools.brush;
    if (k.alt_with('d')) {
        b = {!b.on, false};
        return;
    }
    if (updown(k, KeyName::up, 'E')) {
        halfup(e);
    } else if (updown(k, KeyName::down, 'X')) {
        halfdown(e);
    } else {
        beginstep(e);
        setpixel(e, e.x, 2 * e.y + (b.lower ? 1 : 0));
        endstep(e);
        // Read back from the grids after the change, because setting a half can alter both glyph
        // and attribute. The cast keeps an attribute of 0x80 or more from turning negative.
        cputchxy(e.screencol(e.x), e.screenrow(e.y), e.rowptr(e.y)[e.x], static_cast<unsigned char>(e.attrrow(e.y)[e.x]));
    }
}

void setpixel(Editor& e, int col, int half)
{
    // Half-row 7 is the lower half of row 3: 7 / 2 is 3, and the odd remainder picks the lower
    // half.
    const int row = half / 2;
    if (col < 0 || col >= e.wid() || row < 0 || row >= e.lines())
        return;
    const GlyphCell was{static_cast<std::uint8_t>(e.rowptr(row)[col]), static_cast<std::uint8_t>(e.attrrow(row)[col])};
    const GlyphCell now = set_half(was, half % 2 == 1, e.foreground & 15, e.doc.ice());
    e.rowptr(row)[col] = static_cast<char>(now.glyph);
    e.attrrow(row)[col] = static_cast<char>(now.attr);
}

void brushstatus(const Editor& e)
{
    if (!e.tools.brush.on)
        return;
    // The pixel row in the place of the canvas row; the column stays where
    // the field editor keeps it up to date.
    const int pixel_row = 2 * e.y + (e.tools.brush.lower ? 1 : 0) + 1;
    con::gotoxy(1, statusrow());
    // From 10000 on the colon gives its place to the fifth digit, so the column number doesn't
    // shift.
    if (pixel_row < 10000)
        con::cprintf("Pix:%4d Col:%3d", pixel_row, e.x + 1);
    else
        con::cprintf("Pix%5d Col:%3d", pixel_row, e.x + 1);
}

}  // namespace tap
