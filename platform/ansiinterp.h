#pragma once
// The interpreter of the ANSI driver: applies the tokenizer's events to a text
// page at a cursor, in an attribute, as a PC ANSI console does.
//
// Glyphs: every byte of a text run, the controls other than CR and LF
// included, is drawn as its CP437 glyph; the cursor wraps to the next row at
// once after column 80, and a new row below row 25 scrolls the page up, the
// new row blank in the current attribute. CR goes to column 1, LF to column 1
// of the next row.
//
// Sequences: SGR (m) with 0, 1, 22, 5, 25, 7, 27, 8, 30-37, 39, 40-47, 49
// (38 and 48 skip their colour arguments); cursor moves A, B, C, D (stopping
// at the page edge), H and f (clamped to the page), s and u; J clears the page
// and homes the cursor; K blanks to the end of the row. Everything else,
// private and intermediate sequences included, is ignored.
#include <string_view>

#include "platform/ansiparser.h"
#include "platform/textpage.h"

namespace tap::ansi {

class Interpreter final : public Sink {
public:
    explicit Interpreter(vscreen& page) : page(page) {}

    // The cursor and attribute to work from. An attribute other than the one
    // this interpreter last produced was set from outside (the console): the
    // rendition restarts from it, without reverse or conceal.
    void load(int x, int y, unsigned char attr);
    int x() const { return cx; }
    int y() const { return cy; }
    unsigned char attr() const { return shown; }
    // Forgets reverse, conceal and the saved cursor (home again): the next
    // load starts from its attribute.
    void reset_modes()
    {
        produced_valid = false;
        saved_x = saved_y = 1;
    }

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
    void sgr(const Csi& seq);
    void update_attr();
    void clear_page();
    void erase_to_eol();

    vscreen& page;
    int cx = 1, cy = 1;
    int saved_x = 1, saved_y = 1;
    Rendition rend;
    unsigned char shown = 0x07;     // the attribute glyphs are drawn in
    bool produced_valid = false;    // shown is what the rendition last produced
};

}  // namespace tap::ansi
