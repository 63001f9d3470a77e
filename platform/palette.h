#pragma once
// PC text attributes as terminal colours: the presenter's colour mapping,
// kept free of curses so that it can be checked by a table.
#include <cstdint>

namespace tap {

// What the terminal offers.
enum class ColorDepth {
    colors256,  // the xterm 256-colour palette: the entries nearest the VGA colours
    colors16,   // the terminal's own 16 colours
    colors8,    // 8 colours; a bright foreground is shown bold
    mono,       // no colour: bold, reverse and blink only
};

// How one attribute is shown. fg and bg are terminal colour numbers, -1 for
// the terminal's default (mono).
struct CellStyle {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const CellStyle&) const = default;
};

// Bits 0-3 foreground, bits 4-6 background, bit 7 blink.
CellStyle attr_style(unsigned char attr, ColorDepth depth);
// The same with bit 7 as the bright bit of the background (iCE colours).
CellStyle bright_background_style(unsigned char attr, ColorDepth depth);
// The area outside the page: a background of PC colour 0-15.
CellStyle border_style(int color, ColorDepth depth);

// The terminal colour number for PC colour 0-15 (bright ones 8-15). At 8
// colours the bright bit is dropped; mono has none (-1).
int terminal_color(int pc, ColorDepth depth);
// The VGA colour of PC colour 0-15, as 0xRRGGBB.
std::uint32_t vga_rgb(int pc);
// The xterm-256 entry (16-255: the colour cube and the grey ramp, which do
// not depend on the terminal's theme) nearest to a colour.
int nearest_xterm256(std::uint32_t rgb);

}  // namespace tap
