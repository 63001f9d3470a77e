/*
 * Turns PC text attributes into terminal colour numbers and styles, and colour numbers into escape
 * strings. The depth comes from choose_depth and is passed to the style functions, which split an
 * attribute into PC colours and send each through terminal_color. The numbers that come back are
 * palette indexes, direct colours marked by a high bit, or -1 for mono. The only state kept is a
 * table of the nearest 256-colour entries, built on first use.
 */
#include "terminal/palette.h"

#include <array>

#include "platform/vgacolour.h"

namespace tap {

namespace {

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// PC colour order (blue first) to ANSI order (red first).
constexpr std::array<int, 8> pc_to_ansi = {0, 4, 2, 6, 1, 5, 3, 7};

std::array<int, 16> make_vga256()
{
    std::array<int, 16> out{};
    for (int c = 0; c < 16; ++c)
        out[c] = nearest_xterm256(vga_colour(c));
    return out;
}

}  // namespace

int nearest_xterm256(std::uint32_t rgb)
{
    // Only a strictly smaller distance replaces best, so on a tie the lowest index wins.
    int best = 16;
    for (int i = 17; i < 256; ++i) {
        if (rgb_distance(xterm_colour(i), rgb) < rgb_distance(xterm_colour(best), rgb))
            best = i;
    }
    return best;
}

int terminal_color(int pc, ColorDepth depth)
{
    static const std::array<int, 16> vga256 = make_vga256();
    // Keeps the table indexes below in range for whatever number a caller passes.
    pc &= 15;
    switch (depth) {
    case ColorDepth::rgb: return direct_color | static_cast<int>(vga_colour(pc));
    case ColorDepth::colors256: return vga256[pc];
    // The tables differ only in the low three bits, so the bright bit is carried over: PC 9 gives
    // 4 + 8 = 12.
    case ColorDepth::colors16: return pc_to_ansi[pc & 7] + (pc & 8);
    case ColorDepth::colors8: return pc_to_ansi[pc & 7];
    case ColorDepth::mono: break;
    }
    return -1;
}

ColorDepth choose_depth(const ColorFacts& facts, std::optional<ColorDepth> forced)
{
    // A forced depth wins even over a terminal that cannot set colours, so this test comes first.
    if (forced)
        return *forced;
    if (!facts.can_set)
        return ColorDepth::mono;
    // COLORTERM is inherited: under GNU screen, which passes no direct colour
    // on, only the description's own word counts.
    const bool screen = facts.term == "screen" || facts.term.starts_with("screen.") || facts.term.starts_with("screen-");
    const bool said = facts.colorterm == "truecolor" || facts.colorterm == "24bit";
    if (facts.rgb || facts.colors >= (1 << 24) || (said && !screen))
        return ColorDepth::rgb;
    if (facts.colors >= 256)
        return ColorDepth::colors256;
    if (facts.colors >= 16)
        return ColorDepth::colors16;
    if (facts.colors >= 8)
        return ColorDepth::colors8;
    return ColorDepth::mono;
}

bool description_sets(const ColorFacts& facts, ColorDepth depth)
{
    // False here sends even a forced palette depth to the sequences of color_sequence.
    if (!facts.can_set || facts.rgb || facts.colors >= (1 << 24))
        return false;
    switch (depth) {
    case ColorDepth::colors256: return facts.colors >= 256;
    case ColorDepth::colors16: return facts.colors >= 16;
    case ColorDepth::colors8: return facts.colors >= 8;
    case ColorDepth::rgb:
    case ColorDepth::mono: break;
    }
    return false;
}

std::string color_sequence(int color, bool foreground)
{
    const std::string base = foreground ? "3" : "4";
    // This test must come first, and -1 must not be passed: with all its bits set it would count
    // as a direct colour.
    if (color & direct_color) {
        const auto rgb = static_cast<std::uint32_t>(color);
        return "\033[" + base + "8;2;" + std::to_string(channel(rgb, 16)) + ";" + std::to_string(channel(rgb, 8)) + ";"
               + std::to_string(channel(rgb, 0)) + "m";
    }
    if (color < 8)
        return "\033[" + base + std::to_string(color) + "m";
    // Bright colours have their own codes: 12 gives 94 as foreground, 104 as background.
    if (color < 16)
        return "\033[" + std::string(foreground ? "9" : "10") + std::to_string(color - 8) + "m";
    return "\033[" + base + "8;5;" + std::to_string(color) + "m";
}

CellStyle attr_style(unsigned char attr, ColorDepth depth)
{
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    CellStyle s;
    s.fg = terminal_color(fg, depth);
    s.bg = terminal_color(bg, depth);
    s.blink = (attr & 0x80) != 0;
    // At these depths terminal_color loses the bright bit, so bold stands in for it: 0x1E at 8
    // colours is bold 3 on 4.
    s.bold = (fg & 8) != 0 && (depth == ColorDepth::colors8 || depth == ColorDepth::mono);
    s.reverse = depth == ColorDepth::mono && bg != 0;
    return s;
}

CellStyle bright_background_style(unsigned char attr, ColorDepth depth)
{
    // Bit 7 is masked off so that it does not also set blink; the background is then redone with
    // all four bits.
    CellStyle s = attr_style(attr & 0x7F, depth);
    s.bg = terminal_color((attr >> 4) & 0x0F, depth);
    return s;
}

CellStyle border_style(int color, ColorDepth depth)
{
    CellStyle s;
    s.bg = terminal_color(color, depth);
    s.fg = s.bg;
    s.reverse = depth == ColorDepth::mono && (color & 15) != 0;
    return s;
}

}  // namespace tap
