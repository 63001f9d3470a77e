#pragma once

namespace tap {

// Canvas mode's row 25, in the place of the function-key bar: the number of
// glyph set `set` (0-based) and its ten glyphs, each after the digit whose
// Alt key deposits it, the glyphs in attr (what they would be drawn in).
void glyph_bar(int set, int attr);

}  // namespace tap
