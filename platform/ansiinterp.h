#pragma once
// The interpreter of the ANSI driver: applies the tokenizer's events to a
// surface at a cursor, in an attribute, as a PC ANSI console does. The cursor
// and attribute are the caller's (a con::State): the interpreter works on them
// in place.
//
// Glyphs: every byte of a text run, the controls other than CR and LF
// included, is drawn as its CP437 glyph; the cursor wraps to the next row at
// once after the surface's last column (80 on the page), and a new row below
// the last one scrolls the surface
// up, the new row blank in the current attribute. CR goes to column 1, LF to
// column 1 of the next row.
//
// Sequences: SGR (m) with 0, 1, 22, 5, 25, 7, 27, 8, 30-37, 39, 40-47, 49,
// 90-97 (a colour with intensity) and 100-107 (a background with the blink
// bit), and 38;5;n, 48;5;n, 38;2;r;g;b and 48;2;r;g;b (or with ':', 38:5:n,
// 38:2:r:g:b, 38:2:id:r:g:b and the same for 48), whose colour becomes
// the nearest VGA one (a foreground of the 16; a background of the 8, or of
// the 16 with the blink bit as the bright one where iCE colours are on);
// cursor moves A, B, C, D (stopping at the surface edge), H and f (clamped to
// the surface), s and u; J clears the surface and homes the cursor; K blanks
// to the end of the row. Everything else, private and intermediate sequences
// included, is ignored.
//
// As ANSI art viewers draw (Rules::viewer): TAB moves the cursor to the next
// multiple of 8 columns (the last column at most) without drawing, and SGR 8
// (conceal) is ignored.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/ansiparser.h"
#include "platform/consolestate.h"
#include "platform/textpage.h"

namespace tap::ansi {

// What the interpreter draws on: rows of cols() cells, each a character
// byte then its attribute byte, as in the text page.
class Surface {
public:
    virtual int rows() const = 0;                     // rows the cursor can reach
    virtual int cols() const = 0;                     // cells a row: where a line wraps
    virtual unsigned char* row(int y) = 0;            // the cells of row y (1..rows()), to be drawn on
    virtual void scroll_up(unsigned char attr) = 0;   // a new row below the last one
    virtual void clear(unsigned char attr) = 0;       // every cell a blank in attr

protected:
    ~Surface() = default;
};

// The text page as a surface: its rows (25 in the default mode), which scroll.
class PageSurface final : public Surface {
public:
    explicit PageSurface(vscreen& page) : page(page) {}
    int rows() const override { return page.rows(); }
    int cols() const override { return page.cols(); }
    unsigned char* row(int y) override { return page.row(y); }
    void scroll_up(unsigned char attr) override { scroll_page_up(page, attr); }
    void clear(unsigned char attr) override;

private:
    vscreen& page;
};

// Where the console and ANSI art viewers differ, and what the art's colours are.
struct Rules {
    bool viewer = false;  // TAB to a tab stop, conceal ignored
    bool ice = false;     // bit 7 is a bright background: 16 backgrounds to map to
};

class Interpreter final : public Sink {
public:
    Interpreter(Surface& surface, con::State& st);

    void set_rules(const Rules& r) { rules = r; }

    const con::State& state() const { return st; }
    // Puts a cursor from outside back on the surface.
    void clamp_cursor();
    // Forgets reverse, conceal and the saved cursor (home again): the
    // rendition starts again from the attribute. The count of scrolled rows
    // starts again too.
    void reset_modes();

    // Rows that scrolled off the top since the last reset_modes, and how
    // many of them showed something (a glyph, or a coloured background).
    struct Scrolled {
        long rows = 0;
        long with_content = 0;
    };
    Scrolled scrolled_off() const { return scrolled; }
    // How many different 256-colour and RGB colours were taken to VGA ones
    // since the last reset_modes.
    long mapped_colours() const { return mapped; }

    void text(std::string_view run) override;
    void control(unsigned char c) override;
    void csi(const Csi& seq) override;
    void esc(char) override {}

private:
    struct Rendition {
        int fg = 7, bg = 0;
        bool bold = false, blink = false, reverse = false, conceal = false;
    };

    void linefeed();
    void draw(std::string_view run);
    void tab();
    void sgr(const Csi& seq);
    int extended_colour(const Csi& seq, int i);
    void colon_colour(const Csi& seq, int i, bool foreground);
    void map_colour(bool foreground, std::uint32_t rgb);
    void restart_rendition();
    void update_attr();
    void erase_to_eol();

    Surface& surface;
    con::State& st;
    int saved_x = 1, saved_y = 1;
    Rendition rend;
    // The attribute rend gives. When the state's attribute differs, it was set
    // from outside (the console), and the rendition starts again from it.
    unsigned char rend_attr = 0x07;
    Scrolled scrolled;
    Rules rules;
    long mapped = 0;
    std::vector<std::uint64_t> seen;  // one bit per RGB colour mapped, made at the first
};

}  // namespace tap::ansi
