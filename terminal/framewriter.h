#pragma once
// The bytes that bring the terminal from what it shows to the next frame: the
// page at the top left (as much of it as the terminal holds), the border
// colour around it, the cursor. Pure: it
// keeps a picture of the terminal (cells, colours, cursor) and appends bytes;
// the caller sends them.
//
// What keeps a frame small:
// - Cells are compared as they look: a blank (space, NUL, 0xFF) shows only its
//   background, so blanks that differ in foreground alone are equal, and a
//   run writes blanks in whatever colours it already has when the
//   background fits.
// - A block of rows that moved up or down (a deleted or inserted row) is
//   moved on the terminal too, inside a scroll region, instead of rewritten.
// - The changed cells of a row go as runs. A gap of unchanged cells is
//   written over when that is cheaper than jumping it; a stretch of blanks is
//   erased when that is shorter, and a printable ASCII character written
//   several times over goes once and then repeated (never a UTF-8 or
//   line-drawing glyph, whose repeat terminals differ about); and a row of
//   scattered glyphs on one blank colour is erased whole first and then only
//   its glyphs written.
// - Colours are sent only where they differ from what the terminal has (the
//   foreground alone, the background alone).
// - The runs go in the order that costs the fewest bytes, counting every
//   cursor move and colour change between them. Runs away from where the
//   cursor must end can go on a detour: the cursor and its colours are saved
//   there, the runs written, and both restored in one sequence.
//
// Curses' own screen update is not used for this: it writes changes top to
// bottom and resets the attributes after every frame, so a typed letter (the
// cell, and the column number on the status line in other colours) cost two
// colour changes more and a cursor move back. Curses still reads the
// terminal's description (terminal_type.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // A cell as the terminal shows it: glyph | face << 8. Glyphs that show the
    // same are stored as one (NUL as a blank), and so are faces: attributes
    // that map to the same colours, and for a blank those with the same
    // background.
    using Cell = std::uint32_t;
    static constexpr Cell unknown = 0xFFFFFFFF;
    static constexpr int looks = 256 + 16 + 128;  // attributes, border colours, bright backgrounds
    static constexpr int bright_looks = 256 + 16;  // attributes 0x80-0xFF with a bright background
    struct Pos {
        int row = -1;  // -1: not known (also just after the last column)
        int col = 0;
        bool operator==(const Pos&) const = default;
    };
    // Cells [begin, end) of a row to write, or, when erase > 0, that many
    // cells from begin to erase in the look erase_look. A run with an
    // earlier one in `after` goes after it (the cells written over an erase).
    struct Run {
        int row, begin, end;
        int erase = 0, erase_look = 0;
        int after = -1;
    };
    struct Written {  // a run written from a given pen
        int pen, bytes;
        Pos cursor;
    };
    struct Step {  // one step of the chosen order: a run, or the detour's start (-1)
        int run;
    };
    struct Piece {  // a control string, sent `times` times
        const std::string* text = nullptr;
        int times = 0;
        int size() const { return text ? static_cast<int>(text->size()) * times : 0; }
    };
    struct Way {  // a cursor movement
        std::array<Piece, 3> pieces{};
        int cost = 0;
    };

    void repaint(const Frame& next, Geometry terminal, std::string& out);
    void too_small(Geometry terminal, std::string& out);
    void resize(int rows, int cols);
    // Rows of the page that the terminal shows.
    int page_rows_shown() const { return std::min(page_.rows(), rows_); }

    // Rows that moved.
    void scroll(const std::vector<int>& changed, std::vector<int>& moved, std::string& out);
    int differing(int row, int shown_row) const;
    int differing_from(int row, Cell c) const;

    // Runs.
    void plan_row(int row, int end);
    int find_runs(int row, int end, const Cell* shown, std::vector<Run>& runs, int pen);
    int run_cost(int row, int begin, int end, int& pen);

    // Order.
    Written written(int run, int pen);
    Pos write_run(const Run& run, int& pen, std::string& out);
    std::vector<Step> order(Pos target);
    void emit(std::string& out, Pos target, bool repainted);

    Cell& want(int row, int col) { return want_[static_cast<size_t>(row * cols_ + col)]; }
    Cell cell_of(unsigned char glyph, int look) const;
    static int face_of(Cell c) { return static_cast<int>(c >> 8); }
    bool blank(Cell c) const { return blank_glyph_[c & 0xFF]; }
    int glyph_size(Cell c) const { return static_cast<int>(glyphs_[c & 0xFF].bytes.size()); }
    bool repeatable(Cell c) const;
    void glyph(Cell c, int& line_drawing, std::string& out);

    // Colours.
    int pen_for(int pen, Cell c);
    bool shows(int pen, Cell c) const;
    void sgr(int from, int to, std::string& out);
    int sgr_cost(int from, int to);
    bool erasable(int look) const;

    // Cursor movement.
    Way way(Pos from, Pos to);
    Way across(int row, int from, int to);
    static void take(Way& best, const Way& candidate);
    static void send(const Way& w, std::string& out);
    int move_cost(Pos from, Pos to) { return way(from, to).cost; }

    const std::string& cup(int row, int col);
    const std::string& cached(std::vector<std::optional<std::string>>& cache, int n,
                              const std::function<std::string(int)>& make);

    TermCodes codes_;
    bool dec_save_ = false;  // sc and rc save and restore the colours too
    bool detours_ = false;   // and may be used
    std::array<CellStyle, looks> styles_{};
    std::array<int, looks> look_class_{};   // the first look with the same style
    std::array<int, looks> blank_class_{};  // the first look whose blank shows the same
    std::array<int, 256> glyph_class_{};    // the first byte with the same glyph
    std::array<bool, 256> blank_glyph_{};   // glyph classes that show no ink
    Glyphs glyphs_;
    std::array<std::string, looks> setaf_{}, setab_{};  // each look's colours
    std::vector<short> sgr_costs_;          // (from + 1) * looks + to; -1: not yet known

    int rows_ = 0, cols_ = 0, border_ = -1;
    bool bright_ = false;  // what bit 7 showed as in the last frame
    bool valid_ = false;    // shown_ is what the terminal shows
    bool message_ = false;  // the small-terminal message is up, for rows_ x cols_
    std::vector<Cell> shown_, want_;
    TextPage page_;  // the page in want_
    Pos cursor_;
    int pen_ = -1;      // the look whose colours the terminal writes in; -1: not known
    int visible_ = -1;  // the cursor shown (1), hidden (0), not known (-1)

    std::vector<std::optional<std::string>> cup_, hpa_, cuf_, ech_, rep_;
    std::vector<Run> runs_, trial_runs_;
    std::vector<std::vector<std::pair<int, Written>>> written_;  // per run, per entering pen
    std::vector<Cell> erased_row_;
    std::vector<int> row_diff_;
    std::string scratch_, trial_;
};

}  // namespace tap
