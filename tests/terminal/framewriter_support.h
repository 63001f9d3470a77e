#pragma once
// For the frame writer's tests: the control strings of xterm-256color as its
// terminfo entry gives them, pages to show, and libvterm as the terminal that
// the bytes are played on (the oracle: an emulator that is not ours).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <vterm.h>

#include "platform/cp437.h"
#include "terminal/framewriter.h"
#include "terminal/palette.h"
#include "platform/textpage.h"
#include "tests/support/page.h"

namespace tap::test {

inline std::string csi(const std::string& body) { return "\033[" + body; }

// setaf/setab of xterm-256color: 30-37, 90-97, then 38;5;N (and 4x/10x/48;5).
inline std::string xterm_colour(int n, bool fg)
{
    if (n < 8)
        return csi(std::string(fg ? "3" : "4") + std::to_string(n) + "m");
    if (n < 16)
        return csi(std::string(fg ? "9" : "10") + std::to_string(n - 8) + "m");
    return csi(std::string(fg ? "38;5;" : "48;5;") + std::to_string(n) + "m");
}

inline TermCodes xterm_codes()
{
    TermCodes c;
    c.cup = [](int r, int col) { return csi(std::to_string(r + 1) + ";" + std::to_string(col + 1) + "H"); };
    c.hpa = [](int col) { return csi(std::to_string(col + 1) + "G"); };
    c.cuf = [](int n) { return csi(std::to_string(n) + "C"); };
    c.ech = [](int n) { return csi(std::to_string(n) + "X"); };
    c.csr = [](int top, int bottom) { return csi(std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r"); };
    c.dl = [](int n) { return csi(std::to_string(n) + "M"); };
    c.il = [](int n) { return csi(std::to_string(n) + "L"); };
    c.rep = [](int n) { return csi(std::to_string(n) + "b"); };
    c.setaf = [](int n) { return xterm_colour(n, true); };
    c.setab = [](int n) { return xterm_colour(n, false); };
    c.cr = "\r";
    c.cud1 = "\n";
    c.cub1 = "\b";
    c.cuf1 = csi("C");
    c.dl1 = csi("M");
    c.il1 = csi("L");
    c.ind = "\n";
    c.ri = "\033M";
    c.sc = "\0337";
    c.rc = "\0338";
    c.home = csi("H");
    c.clear = csi("H") + csi("2J");
    c.sgr0 = "\033(B" + csi("m");
    c.bold = csi("1m");
    c.blink = csi("5m");
    c.rev = csi("7m");
    c.civis = csi("?25l");
    c.cnorm = csi("?12l") + csi("?25h");
    c.smacs = "\033(0";
    c.rmacs = "\033(B";
    c.bce = true;
    c.last_cell_scrolls = false;
    return c;
}

// Text written into a page at column x, row y (from 1).
inline void put(vscreen& p, int x, int y, std::string_view text, unsigned char attr)
{
    for (const char ch : text) {
        const int at = p.offset(x++, y);
        p[at] = static_cast<unsigned char>(ch);
        p[at + 1] = attr;
    }
}

// The editing screen on a page of size g (80 x 25 by default): a blank
// workspace in bright white on black, the status line (the next to last row)
// in bright white on blue, the key bar (the last row) in blue on light grey.
inline vscreen editing_page(Geometry g = {})
{
    vscreen p(g);
    blank_cells(p.data(), g.rows * g.cols, 0x0F);
    const auto width = static_cast<size_t>(g.cols);
    put(p, 1, g.rows - 1, std::string(width, ' '), 0x1F);
    put(p, 1, g.rows - 1, "Row:  1  Col:  1", 0x1F);
    put(p, 1, g.rows, std::string(width, ' '), 0x71);
    put(p, 1, g.rows, "1Help   2Symbol 3Color  4 UNDO  5SelCol 6SelBox 7MkBox  8UnBox  9HzLin  0VrLin", 0x71);
    return p;
}

// A letter typed in overwrite mode: the cell, and the column on the status line.
inline void type_letter(vscreen& p, int col)
{
    put(p, col, 1, std::string(1, static_cast<char>('a' + (col - 1) % 26)), 0x0F);
    char number[16];
    std::snprintf(number, sizeof number, "%3d", col + 1);
    put(p, 14, 24, number, 0x1F);
}

// The repeats (CSI Ps b) in a stream of bytes, and those among them whose
// glyph is not one printable ASCII byte outside the line-drawing set: the
// repeats that terminals and multiplexers differ about (tmux drops one after
// a UTF-8 glyph).
struct Repeats {
    int all = 0;
    std::string doubtful;  // each described, with its place in the bytes
};

inline Repeats repeats_in(std::string_view bytes)
{
    Repeats r;
    int last = -1;  // the last glyph's byte; 0x100: a UTF-8 glyph; -1: none yet
    bool last_drawn = false, drawing = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E))
                ++end;
            if (end < bytes.size() && bytes[end] == 'b') {
                ++r.all;
                if (last < 0x20 || last > 0x7E || last_drawn)
                    r.doubtful += "repeat at byte " + std::to_string(i) + " after "
                                  + (last == 0x100 ? std::string("a UTF-8 glyph")
                                     : last < 0 ? std::string("nothing")
                                                : "byte " + std::to_string(last) + (last_drawn ? " in line drawing" : ""))
                                  + "\n";
            }
            i = end;
        } else if (b == 0x1B && i + 2 < bytes.size() && bytes[i + 1] == '(') {
            drawing = bytes[i + 2] == '0';
            i += 2;
        } else if (b == 0x1B) {
            ++i;
        } else if (b >= 0x80) {
            while (i + 1 < bytes.size() && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80)
                ++i;
            last = 0x100;
            last_drawn = false;
        } else if (b >= 0x20 && b != 0x7F) {
            last = b;
            last_drawn = drawing;
        }
    }
    return r;
}

// What a terminal cell shows: its glyph and look.
struct Shown {
    char32_t glyph = ' ';
    CellStyle style;
    bool operator==(const Shown&) const = default;
};

inline std::string describe(const Shown& s)
{
    std::string out = "U+" + std::to_string(static_cast<std::uint32_t>(s.glyph)) + " fg " + std::to_string(s.style.fg)
                      + " bg " + std::to_string(s.style.bg);
    if (s.style.bold)
        out += " bold";
    if (s.style.blink)
        out += " blink";
    if (s.style.reverse)
        out += " reverse";
    return out;
}

// What a cell shows: a blank shows only its background (and under reverse
// video its foreground), so the rest of its style is left out.
inline Shown seen(Shown s)
{
    if (s.glyph == U' ' || s.glyph == U'\u00A0') {
        const bool rev = s.style.reverse;
        s.style = CellStyle{rev ? s.style.fg : -1, s.style.bg, false, false, rev};
    }
    return s;
}

// What the frame asks for at a terminal cell (row and column from 0).
inline Shown expected(const Frame& f, ColorDepth depth, int row, int col)
{
    if (row < f.page.rows() && col < f.page.cols()) {
        const int at = f.page.offset(col + 1, row + 1);
        const unsigned char a = f.page[at + 1];
        const CellStyle look = f.bright_backgrounds && a >= 0x80 ? bright_background_style(a, depth) : attr_style(a, depth);
        return {cp437_to_unicode(f.page[at]), look};
    }
    return {U' ', border_style(f.border, depth)};
}

// libvterm as the terminal.
class Terminal {
public:
    // utf8 off: an 8-bit terminal, where 0x80-0x9F are controls.
    Terminal(int rows, int cols, bool utf8 = true) : vt_(vterm_new(rows, cols), vterm_free)
    {
        vterm_set_utf8(vt_.get(), utf8 ? 1 : 0);
        screen_ = vterm_obtain_screen(vt_.get());
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks c{};
            c.settermprop = &Terminal::on_prop;
            return c;
        }();
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        vterm_screen_reset(screen_, 1);
    }

    void feed(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
    void resize(int rows, int cols) { vterm_set_size(vt_.get(), rows, cols); }

    Shown at(int row, int col) const
    {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        Shown s;
        s.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        s.style.fg = colour(cell.fg, true);
        s.style.bg = colour(cell.bg, false);
        s.style.bold = cell.attrs.bold != 0;
        s.style.blink = cell.attrs.blink != 0;
        s.style.reverse = cell.attrs.reverse != 0;
        return s;
    }

    VTermPos cursor() const
    {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &p);
        return p;
    }
    bool cursor_visible() const { return visible_; }

private:
    static int colour(const VTermColor& c, bool fg)
    {
        if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c))
            return -1;
        return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : direct_color | (c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);
    }
    static int on_prop(VTermProp prop, VTermValue* val, void* user)
    {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<Terminal*>(user)->visible_ = val->boolean != 0;
        return 1;
    }

    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    VTermScreen* screen_ = nullptr;
    bool visible_ = true;
};

}  // namespace tap::test
