#include "app/blocks.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "app/block.h"
#include "app/editor.h"
#include "app/floatblock.h"
#include "iolib/directvideo.h"
#include "iolib/screenrows.h"
#include "iolib/sound.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

bool shift_arrow(const Key& k)
{
    return k.is(KeyName::up, mod::shift) || k.is(KeyName::down, mod::shift) || k.is(KeyName::left, mod::shift)
           || k.is(KeyName::right, mod::shift);
}

// Left and Right as the field editor reads them: the keys and ^S, ^D.
int sideways(const Key& k)
{
    if (k.is(KeyName::left) || (k.typed() && k.ch == ctrl('S')))
        return -1;
    if (k.is(KeyName::right) || (k.typed() && k.ch == ctrl('D')))
        return 1;
    return 0;
}

bool pending(const Editor& e) { return e.tools.mark.on && !e.tools.mark.set; }

// The cursor one step along an arrow, within the canvas.
void step_cursor(Editor& e, KeyName arrow)
{
    switch (arrow) {
    case KeyName::up: e.y = std::max(0, e.y - 1); break;
    case KeyName::down: e.y = std::min(e.lines() - 1, e.y + 1); break;
    case KeyName::left: e.x = std::max(0, e.x - 1); break;
    case KeyName::right: e.x = std::min(e.wid() - 1, e.x + 1); break;
    default: break;
    }
}

// Shift+arrows: the mark runs from where the cursor was when the first was
// pressed to where the cursor is now. A mark whose corner is elsewhere gives
// way to a new one.
void shiftmark(Editor& e, KeyName arrow)
{
    Mark& m = e.tools.mark;
    const bool extends = m.on && (!m.set || (m.x2 == e.x && m.y2 == e.y));
    if (!extends)
        setmark(e, e.x, e.y, e.x, e.y);
    step_cursor(e, arrow);
    if (m.set) {
        m.x2 = e.x;
        m.y2 = e.y;
    }
}

// A pending mark takes the cursor as its second corner when a command uses it.
bool takemark(Editor& e, Rect& r)
{
    if (!markrect(e, r))
        return false;
    if (pending(e))
        setmark(e, e.tools.mark.x, e.tools.mark.y, e.x, e.y);
    return true;
}

unsigned char workingattr(const Editor& e) { return static_cast<unsigned char>(e.background * 16 + e.foreground); }

// Row 25 asks what a fill takes, answered by one key; it shows what it
// showed before once answered. Esc: nothing.
std::optional<FillWith> askfill(const Editor& e)
{
    constexpr std::string_view question = " Fill with: G the glyph  F foreground  B background  A all   Esc: none";
    vscreen& page = videopage();
    const int y = keyrow();
    const std::vector<unsigned char> kept(page.row(y), page.row(y) + page.cols() * 2);
    const int attr = (e.background & 7) << 4 | (e.foreground & 15);
    for (int col = 0; col < page_cols; ++col)
        cputchxy(col + 1, y, col < static_cast<int>(question.size()) ? question[col] : ' ', attr);
    std::optional<FillWith> with;
    const auto glyph = static_cast<unsigned char>(e.special & 0xFF);
    for (;;) {
        con::gotoxy(static_cast<int>(question.size()) + 1, y);
        const Key k = con::getkey();
        if (k.kind == Key::Kind::mouse)
            continue;
        if (k.typed() && k.ch == keycode::esc)
            break;
        const int c = k.typed() ? std::toupper(k.ch) : 0;
        if ((c == 'G' || c == 'A') && glyph == 0) {
            beep();  // no glyph deposited yet
            break;
        }
        if (c == 'G')
            with = FillWith{Fill::glyph, glyph, 0};
        else if (c == 'F')
            with = FillWith{Fill::foreground, ' ', workingattr(e)};
        else if (c == 'B')
            with = FillWith{Fill::background, ' ', workingattr(e)};
        else if (c == 'A')
            with = FillWith{Fill::all, glyph, workingattr(e)};
        if (with)
            break;
        beep();  // no such answer: asked again
    }
    std::copy(kept.begin(), kept.end(), page.row(y));
    return with;
}

void fill(Editor& e)
{
    Rect r{};
    const bool block = takemark(e, r);
    const std::optional<FillWith> with = askfill(e);
    if (!with)
        return;
    beginstep(e);
    if (block)
        fill_rect(e.doc, r, *with);
    else
        flood_fill(e.doc, e.x, e.y, *with);
    endstep(e);
    repaint(e);
}

// Cut or erase: the cells become blanks in colour 07.
void blank(Editor& e, Rect r)
{
    beginstep(e);
    blank_rect(e.doc, r);
    endstep(e);
    repaint(e);
}

void flip(Editor& e, Rect r, bool left_right)
{
    Block b = take_block(e.doc, r);
    if (left_right)
        flip_left_right(b);
    else
        flip_top_bottom(b);
    beginstep(e);
    stamp_block(e.doc, b, r.left, r.top, false);
    endstep(e);
    repaint(e);
}

// The block is cut and floats where it was until it is stamped; Esc puts it back.
void move(Editor& e, Rect r)
{
    Block b = take_block(e.doc, r);
    e.tools.copy = b;
    dropmark(e);
    e.x = r.left;
    e.y = r.top;
    beginstep(e);
    blank_rect(e.doc, r);
    repaint(e);
    floatblock(e, std::move(b), true);
}

}  // namespace

void startmark(Editor& e, int x, int y) { e.tools.mark = {true, false, x, y, x, y}; }

void setmark(Editor& e, int x1, int y1, int x2, int y2) { e.tools.mark = {true, true, x1, y1, x2, y2}; }

void dropmark(Editor& e) { e.tools.mark = {}; }

bool markrect(const Editor& e, Rect& r)
{
    const Mark& m = e.tools.mark;
    if (!m.on)
        return false;
    r = clip(e.doc, m.set ? spanned(m.x, m.y, m.x2, m.y2) : spanned(m.x, m.y, e.x, e.y));
    return r.left <= r.right && r.top <= r.bottom;
}

bool blockclaims(const Editor& e, const Key& k)
{
    if (shift_arrow(k))
        return true;
    if (e.tools.mark.on && k.typed() && k.ch == keycode::esc)
        return true;
    if (pending(e) && sideways(k) != 0)
        return true;
    for (const char c : {'b', 'c', 'x', 'v', 'm', 'h', 'j', 'f', 'e'})
        if (k.alt_with(c))
            return true;
    return false;
}

void blockkey(Editor& e, const Key& k)
{
    if (shift_arrow(k)) {
        shiftmark(e, k.name);
        return;
    }
    if (k.typed() && k.ch == keycode::esc) {
        dropmark(e);
        repaint(e);
        return;
    }
    if (const int dx = sideways(k); dx != 0) {
        e.x = std::clamp(e.x + dx, 0, e.wid() - 1);
        return;
    }
    if (k.alt_with('b')) {
        if (pending(e))
            setmark(e, e.tools.mark.x, e.tools.mark.y, e.x, e.y);
        else
            startmark(e, e.x, e.y);
        return;
    }
    if (k.alt_with('v')) {
        if (e.tools.copy.empty())
            beep();
        else
            floatblock(e, e.tools.copy, false);
        return;
    }
    if (k.alt_with('f')) {
        fill(e);
        return;
    }
    Rect r{};
    if (!takemark(e, r)) {
        beep();  // the other commands act on a mark
        return;
    }
    if (k.alt_with('c')) {
        e.tools.copy = take_block(e.doc, r);
    } else if (k.alt_with('x')) {
        e.tools.copy = take_block(e.doc, r);
        blank(e, r);
    } else if (k.alt_with('e')) {
        blank(e, r);
    } else if (k.alt_with('h') || k.alt_with('j')) {
        flip(e, r, k.alt_with('h'));
    } else if (k.alt_with('m')) {
        move(e, r);
    }
}

namespace {

// Reversed: the background's colour in front of the foreground's dark form;
// where those are one colour (dark grey on black), black on light grey, so
// that every marked cell shows.
int reversed(int attr)
{
    const int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    return fg == bg ? 0x70 : fg << 4 | bg;
}

}  // namespace

void showmark(const Editor& e)
{
    Rect r{};
    e.tools.mark_shown = markrect(e, r);
    if (!e.tools.mark_shown)
        return;
    e.tools.shown_rect = r;
    const int first = std::max(r.top, e.top), last = std::min(r.bottom, e.top + e.view() - 1);
    for (int row = first; row <= last; ++row)
        for (int col = std::max(r.left, e.left); col <= r.right && e.incols(col); ++col)
            cputchxy(e.screencol(col), e.screenrow(row), e.rowptr(row)[col], reversed(static_cast<unsigned char>(e.attrrow(row)[col])));
}

bool markmoved(const Editor& e)
{
    Rect r{};
    const bool on = markrect(e, r);
    if (on != e.tools.mark_shown)
        return true;
    const Rect& s = e.tools.shown_rect;
    return on && (r.left != s.left || r.top != s.top || r.right != s.right || r.bottom != s.bottom);
}

}  // namespace tap
