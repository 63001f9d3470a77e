#pragma once
// PC text attributes as terminal colours: the presenter's colour mapping,
// kept free of curses so that it can be checked by a table.
#include <cstdint>
#include <optional>
#include <string>

namespace tap {

// What the terminal offers.
enum class ColorDepth {
    rgb,        // direct colour: the VGA colours exactly
    colors256,  // the xterm 256-colour palette: the entries nearest the VGA colours
    colors16,   // the terminal's own 16 colours
    colors8,    // 8 colours; a bright foreground is shown bold
    mono,       // no colour: bold, reverse and blink only
};

// A terminal colour number with this bit set is a direct colour, 0xRRGGBB
// below it.
inline constexpr int direct_color = 1 << 24;

// How one attribute is shown. fg and bg are terminal colour numbers (or
// direct colours), -1 for the terminal's default (mono).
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
// colours the bright bit is dropped; mono has none (-1); rgb gives the VGA
// colour as a direct colour.
int terminal_color(int pc, ColorDepth depth);

// The xterm-256 entry (16-255: the colour cube and the grey ramp, which do
// not depend on the terminal's theme) nearest to a colour.
int nearest_xterm256(std::uint32_t rgb);

// What a terminal's description and environment say about its colours.
struct ColorFacts {
    bool can_set = false;  // it sets foreground and background (setaf, setab)
    int colors = 0;        // its colour count
    bool rgb = false;      // it says it takes direct colour (the RGB or Tc capability)
    std::string term;      // TERM
    std::string colorterm; // COLORTERM
};

// The colours to use: forced if asked for; exact RGB where the terminal takes
// direct colour; the most its colour count allows otherwise.
ColorDepth choose_depth(const ColorFacts& facts, std::optional<ColorDepth> forced = std::nullopt);

// Whether the description's own colour strings can set the colours of depth
// (a direct-colour description takes RGB values, not palette numbers).
bool description_sets(const ColorFacts& facts, ColorDepth depth);

// The common form of a colour sequence, for colours the description cannot
// set: 30-37 and 90-97 (40-47, 100-107), 38;5;N (48;5;N), 38;2;R;G;B.
std::string color_sequence(int color, bool foreground);

}  // namespace tap
