/*
 * Splits a character cell into the colours of its two halves and builds a cell back from such a
 * pair. Changing one half goes through both steps, so a letter or shade there gives way to a
 * block.
 */
#include "ioedc/halfblock.h"

namespace tap {

namespace {

constexpr std::uint8_t full = 0xDB, upper_half = 0xDF, lower_half = 0xDC;

GlyphCell cell(std::uint8_t glyph, int fg, int bg) { return {glyph, static_cast<std::uint8_t>(bg << 4 | fg)}; }

}  // namespace

HalfCell halves(GlyphCell c, bool ice)
{
    const int fg = c.attr & 0x0F;
    const int bg = ice ? c.attr >> 4 : (c.attr >> 4) & 0x07;
    switch (c.glyph) {
    case full: return {fg, fg};
    case upper_half: return {fg, bg};
    case lower_half: return {bg, fg};
    default: return {bg, bg};
    }
}

GlyphCell compose(HalfCell h, bool ice)
{
    // Tested first, since a bright colour shared by both halves fits in the foreground even
    // without iCE.
    if (h.upper == h.lower)
        return cell(full, h.upper, 0);
    if (ice || h.lower < 8)
        return cell(upper_half, h.upper, h.lower);
    // Upper 4 over lower 12 gives ▄ with attribute 0x4C, bit 7 clear.
    if (h.upper < 8)
        return cell(lower_half, h.lower, h.upper);
    return cell(upper_half, h.upper, h.lower & 0x07);
}

GlyphCell set_half(GlyphCell c, bool lower, int colour, bool ice)
{
    HalfCell h = halves(c, ice);
    (lower ? h.lower : h.upper) = colour;
    return compose(h, ice);
}

}  // namespace tap
