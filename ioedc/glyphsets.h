#pragma once
// The glyph sets canvas mode puts on Alt-1 ... Alt-0: ten CP437 glyphs each,
// as the classic ANSI editors laid them out.
#include <array>
#include <cstdint>
#include <span>

namespace tap {

using GlyphSet = std::array<std::uint8_t, 10>;

// Every set, in the order Alt-, and Alt-. step through them.
std::span<const GlyphSet> glyph_sets();
// Set n (0-based) of the list, wrapping both ways, so that stepping past the
// last set comes back to the first.
const GlyphSet& glyph_set(int n);
int glyph_set_count();

}  // namespace tap
