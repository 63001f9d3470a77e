#pragma once
// The mirror image of a CP437 glyph, for flipping a block: a flip moves the
// cells and mirrors the glyphs that have a mirror image in the code page
// (▌ and ▐, ┌ and ┐, ( and ), ...). A glyph without one stays as it is.
#include <cstdint>

namespace tap {

std::uint8_t mirror_left_right(std::uint8_t glyph);
std::uint8_t mirror_top_bottom(std::uint8_t glyph);

}  // namespace tap
