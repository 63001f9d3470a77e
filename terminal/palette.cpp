#include "terminal/palette.h"

#include <array>

namespace tap {

namespace {

constexpr std::array<std::uint32_t, 16> vga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// PC colour order (blue first) to ANSI order (red first).
constexpr std::array<int, 8> pc_to_ansi = {0, 4, 2, 6, 1, 5, 3, 7};

std::uint32_t xterm256_rgb(int index)
{
    if (index >= 232) {
        const std::uint32_t v = 8 + 10 * static_cast<std::uint32_t>(index - 232);
        return v << 16 | v << 8 | v;
    }
    constexpr std::array<std::uint32_t, 6> level = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    return level[i / 36] << 16 | level[i / 6 % 6] << 8 | level[i % 6];
}

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

int distance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (const int shift : {16, 8, 0}) {
        const int d = channel(a, shift) - channel(b, shift);
        sum += d * d;
    }
    return sum;
}

std::array<int, 16> make_vga256()
{
    std::array<int, 16> out{};
    for (int c = 0; c < 16; ++c)
        out[c] = nearest_xterm256(vga[c]);
    return out;
}

}  // namespace

std::uint32_t vga_rgb(int pc) { return vga[pc & 15]; }

int nearest_xterm256(std::uint32_t rgb)
{
    int best = 16;
    for (int i = 17; i < 256; ++i) {
        if (distance(xterm256_rgb(i), rgb) < distance(xterm256_rgb(best), rgb))
            best = i;
    }
    return best;
}

int terminal_color(int pc, ColorDepth depth)
{
    static const std::array<int, 16> vga256 = make_vga256();
    pc &= 15;
    switch (depth) {
    case ColorDepth::rgb: return direct_color | static_cast<int>(vga[pc]);
    case ColorDepth::colors256: return vga256[pc];
    case ColorDepth::colors16: return pc_to_ansi[pc & 7] + (pc & 8);
    case ColorDepth::colors8: return pc_to_ansi[pc & 7];
    case ColorDepth::mono: break;
    }
    return -1;
}

ColorDepth choose_depth(const ColorFacts& facts, std::optional<ColorDepth> forced)
{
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
    if (color & direct_color) {
        const auto rgb = static_cast<std::uint32_t>(color);
        return "\033[" + base + "8;2;" + std::to_string(channel(rgb, 16)) + ";" + std::to_string(channel(rgb, 8)) + ";"
               + std::to_string(channel(rgb, 0)) + "m";
    }
    if (color < 8)
        return "\033[" + base + std::to_string(color) + "m";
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
    s.bold = (fg & 8) != 0 && (depth == ColorDepth::colors8 || depth == ColorDepth::mono);
    s.reverse = depth == ColorDepth::mono && bg != 0;
    return s;
}

CellStyle bright_background_style(unsigned char attr, ColorDepth depth)
{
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
