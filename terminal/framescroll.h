#pragma once
// Scroll planning for the frame writer: a block of rows that shows, as
// wanted, what the terminal shows some rows lower (or higher), as after a
// deleted or inserted row, is moved there on the terminal instead of being
// written again. The scroll region is set to the block and the rows it
// leaves, lines are deleted at its top or scrolled off at its bottom
// (inserted, or scrolled back), and the region is set back to the whole
// screen.
#include <optional>
#include <string>
#include <vector>

#include "terminal/framecells.h"
#include "terminal/framecost.h"

namespace tap {

// Rows [top, bottom] moved up (or down) by n; the n rows that come in are
// erased in look, -1 where the terminal's colours are not known to erase.
struct Scroll {
    int top = 0, bottom = 0, n = 0;
    bool up = true;
    int look = -1;
    bool operator==(const Scroll&) const = default;
};

class ScrollPlanner {
public:
    // The move among rows [0, area) that saves the most bytes, counting the
    // cells it spares writing against its own bytes and colour change, if
    // one saves any. The rows in `changed` are those whose wanted cells may
    // differ from those shown; pen is the terminal's colours.
    std::optional<Scroll> plan(FrameCost& cost, const Picture& picture, int area, const std::vector<int>& changed,
                               int pen);

private:
    std::vector<int> diff_;  // per row, the cells that differ where it is
};

// The bytes that make the move, the cheapest way: the region set, the lines
// deleted, inserted or scrolled, the region set back to all `rows`. They
// leave the cursor anywhere, and the colours as they were.
void send_scroll(FrameCost& cost, const Scroll& s, int rows, std::string& out);

// What the terminal shows after the move.
void apply_scroll(FrameCost& cost, const Scroll& s, Picture& picture);

}  // namespace tap
