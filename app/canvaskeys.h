#pragma once
// The keys canvas mode's tools read themselves, before the line field editor
// sees them: the blocks' (app/blocks.h), the mouse's (app/mouse.h) and the
// half-block brush's (app/halfbrush.h).
#include "platform/key.h"

namespace tap {

struct Editor;

bool canvasclaims(const Editor& e, const Key& k);
void canvaskey(Editor& e, const Key& k);

// Row 24's part for the tools: the brush's pixel position, a floating
// block's size and whether its blanks cover ("12x5 opaque", "12x5
// see-thru"), and in the mode tag's place a floating block (<flt>), a mark
// being taken (<blk>) or the brush (<hbr>).
void toolstatus(const Editor& e);

}  // namespace tap
