#pragma once
// The bytes that bring the terminal from what it shows to the next frame: the
// page at the top left (as much of it as the terminal holds), the border
// colour around it, the cursor. Pure: it keeps a picture of the terminal
// (cells, colours, cursor) and appends bytes; the caller sends them.
//
// What keeps a frame small, each in a part of its own that weighs its choices
// in the terminal's bytes (FrameCost, terminal/framecost.h):
// - Cells are compared as they look: a blank (space, NUL, 0xFF) shows only its
//   background, so blanks that differ in foreground alone are equal, and a
//   run writes blanks in whatever colours it already has when the
//   background fits. Colours are sent only where they differ from what the
//   terminal has (the foreground alone, the background alone).
// - Scroll planning (terminal/framescroll.h): a block of rows that moved up
//   or down (a deleted or inserted row) is moved on the terminal too, inside
//   a scroll region, instead of rewritten.
// - Row runs (terminal/framerows.h): the changed cells of a row go as runs,
//   with gaps written over, blanks erased and ASCII characters repeated
//   where that is shorter, or a row erased whole first.
// - Run ordering (terminal/frameorder.h): the runs go in the order that
//   costs the fewest bytes, counting every cursor move and colour change
//   between them, with a detour (the cursor and its colours saved and
//   restored) for runs away from where the cursor must end.
//
// Curses' own screen update is not used for this: it writes changes top to
// bottom and resets the attributes after every frame, so a typed letter (the
// cell, and the column number on the status line in other colours) cost two
// colour changes more and a cursor move back. Curses still reads the
// terminal's description (terminal_type.h).
#include <algorithm>
#include <string>
#include <vector>

#include "terminal/framecells.h"
#include "terminal/framecost.h"
#include "terminal/frameorder.h"
#include "terminal/framerows.h"
#include "terminal/framescroll.h"
#include "terminal/glyphs.h"
#include "terminal/palette.h"
#include "terminal/termcodes.h"
#include "platform/frame.h"
#include "platform/textpage.h"

namespace tap {

class FrameWriter {
public:
    // Each page byte goes out as its entry in glyphs.
    FrameWriter(TermCodes codes, ColorDepth depth, Glyphs glyphs = utf8_glyphs());

    // Appends to out the bytes that make a terminal of the size given show
    // next. The first frame, and one after a change of the terminal's or the
    // page's size, of the border colour, or forget(), repaints everything. A
    // terminal smaller than 80 x 25 gets a message instead, once per size.
    void write(const Frame& next, Geometry terminal, std::string& out);
    // The terminal shows something we do not know (it was given away and
    // taken back): the next frame repaints everything.
    void forget();
    // Whether the cursor may be saved and restored (sc, rc) for a detour; on
    // by default where they are DEC's, which take the colours along.
    void allow_detours(bool allowed) { detours_ = allowed && dec_save_; }

private:
    void repaint(const Frame& next, Geometry terminal, std::string& out);
    void too_small(Geometry terminal, std::string& out);
    void resize(int rows, int cols);
    // Rows of the page that the terminal shows.
    int page_rows_shown() const { return std::min(page_.rows(), rows_); }
    // Moves a block of rows where that saves bytes; the rows moved go into
    // `moved`, to be compared again whole.
    void scroll(const std::vector<int>& changed, std::vector<int>& moved, std::string& out);
    // The runs written in the cheapest order, the cursor left at target.
    void emit(std::string& out, Pos target, bool repainted);

    FrameCost cost_;
    bool dec_save_ = false;  // sc and rc save and restore the colours too
    bool detours_ = false;   // and may be used

    int rows_ = 0, cols_ = 0, border_ = -1;
    bool bright_ = false;  // what bit 7 showed as in the last frame
    bool valid_ = false;    // the picture's shown cells are what the terminal shows
    bool message_ = false;  // the small-terminal message is up, for rows_ x cols_
    Picture picture_;
    TextPage page_;  // the page in the picture's wanted cells
    Pos cursor_;
    int pen_ = -1;      // the look whose colours the terminal writes in; -1: not known
    int visible_ = -1;  // the cursor shown (1), hidden (0), not known (-1)

    ScrollPlanner scroll_planner_;
    RowRuns row_runs_;
    RunOrder run_order_;
    std::vector<Run> runs_;
    std::string trial_;
};

}  // namespace tap
