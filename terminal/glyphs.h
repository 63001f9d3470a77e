#pragma once
// What the terminal is sent for each page byte. A UTF-8 terminal gets the
// byte's code page 437 glyph. Any other gets only bytes below 0x80: box,
// line and shade glyphs from the terminal's own line-drawing set (terminfo
// acsc, between smacs and rmacs), everything else as an ASCII stand-in.
#include <array>
#include <string>
#include <string_view>

namespace tap {

struct Glyph {
    std::string bytes;
    bool line_drawing = false;  // drawn in the terminal's line-drawing set
    bool operator==(const Glyph&) const = default;
};

using Glyphs = std::array<Glyph, 256>;

// Every byte's glyph in UTF-8 (NUL as a blank).
Glyphs utf8_glyphs();

// ASCII only. acsc is the terminal's list of pairs: a line-drawing name
// (q for a horizontal line, l for an upper left corner, ...) and the
// character that draws it in the line-drawing set; empty for a terminal
// without one. A pair whose character is not printable ASCII is not used.
Glyphs ascii_glyphs(std::string_view acsc);

}  // namespace tap
