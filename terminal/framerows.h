#pragma once
// Row runs for the frame writer: which cells of a row to write, erase and
// repeat to bring it from what the terminal shows to what it should.
// - The changed cells go as runs. A gap of unchanged cells is written over
//   when that is cheaper than jumping it.
// - A row of scattered glyphs on one blank colour is erased first, then only
//   its glyphs are written (runs that go after the erase).
// - Within a run, a stretch of blanks is erased when that is shorter, and a
//   printable ASCII character written several times over goes once and is
//   then repeated (never a UTF-8 or line-drawing glyph, whose repeat
//   terminals differ about).
#include <string>
#include <vector>

#include "terminal/framecells.h"
#include "terminal/framecost.h"

namespace tap {

// Cells [begin, end) of a row to write, or, when erase > 0, that many cells
// from begin to erase in the look erase_look. A run with an earlier one in
// `after` (its index among the frame's runs) goes after it: the cells
// written over an erase.
struct Run {
    int row = 0, begin = 0, end = 0;
    int erase = 0, erase_look = 0;
    int after = -1;
    bool operator==(const Run&) const = default;
};

class RowRuns {
public:
    // Appends to runs those that bring cells [0, end) of a row from what the
    // picture shows to what it wants, the terminal writing in pen, and marks
    // the row as shown.
    void plan(FrameCost& cost, Picture& picture, int row, int end, int pen, std::vector<Run>& runs);

private:
    std::vector<Run> trial_, over_;
    std::vector<Cell> erased_;
};

// A run written from pen, the cursor at its first cell: its bytes appended to
// out; pen becomes the colours it leaves. Returns where it leaves the cursor.
Pos write_run(FrameCost& cost, const Picture& picture, const Run& run, int& pen, std::string& out);

}  // namespace tap
