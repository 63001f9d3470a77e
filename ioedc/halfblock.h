#pragma once
// Half-block "pixels": each cell shows two pixels, its upper and lower half,
// drawn with ▀ ▄ █ or a blank in the right foreground and background. Colours
// are PC colours 0-15. Without iCE colours a background can only be 0-7 (bit
// 7 is blink), so a bright lower half is drawn with the halves swapped (▄ in
// the bright colour over the upper half's) to keep the bright one in the
// foreground.
#include <cstdint>

namespace tap {

struct HalfCell {
    int upper, lower;
    bool operator==(const HalfCell&) const = default;
};

struct GlyphCell {
    std::uint8_t glyph, attr;
    bool operator==(const GlyphCell&) const = default;
};

// The two halves a cell shows: █ both in its foreground, ▀/▄ one half in the
// foreground and the other in the background, any other glyph (a blank, a
// letter, a shade) both in the background.
HalfCell halves(GlyphCell cell, bool ice);
// The cell that shows upper over lower: ▀ in the upper colour on the lower, ▄
// when the lower is bright and the background cannot be, █ when both are one
// colour. Two bright halves without iCE cannot both show: the lower is then
// drawn in its dark form.
GlyphCell compose(HalfCell h, bool ice);
// The cell with one half set to colour, the other half kept.
GlyphCell set_half(GlyphCell cell, bool lower, int colour, bool ice);

}  // namespace tap
