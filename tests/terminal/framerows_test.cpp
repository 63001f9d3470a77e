// Row runs on xterm-256color: which cells of a row go out as runs (written
// over a short gap, jumping a long one, a row of scattered glyphs erased
// first), and the bytes one run sends (blanks erased, letters repeated).
#include "terminal/framerows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/framewriter_support.h"

namespace tap::test {
namespace {

struct RowRig {
    RowRig() : cost(xterm_codes(), ColorDepth::colors256, utf8_glyphs())
    {
        cost.resize(page_rows, page_cols);
        picture.rows = page_rows;
        picture.cols = page_cols;
        picture.want.assign(static_cast<size_t>(page_rows * page_cols), cost.cell_of(' ', 0x0F));
        picture.shown = picture.want;
    }
    // Text into row `row` (from 0) at column col, as wanted or as shown.
    void want(int row, int col, const std::string& text, unsigned char attr)
    {
        fill(picture.wanted(row), col, text, attr);
    }
    void shown(int row, int col, const std::string& text, unsigned char attr)
    {
        fill(picture.showing(row), col, text, attr);
    }
    void fill(Cell* cells, int col, const std::string& text, unsigned char attr)
    {
        for (const char ch : text)
            cells[col++] = cost.cell_of(static_cast<unsigned char>(ch), attr);
    }

    FrameCost cost;
    Picture picture;
};

TEST(RowRuns, TheChangedCellsGoAsRuns)
{
    struct Case {
        const char* name;
        std::string shown, wanted;  // from column 0 of row 3, in 0x0F
        std::vector<tap::Run> runs;
    };
    const std::vector<Case> cases = {
        {"nothing changed", "abcdef", "abcdef", {}},
        {"one cell", "abcdef", "abcXef", {{3, 3, 4}}},
        {"a gap of one cell is written over", "abcdef", "XbXdef", {{3, 0, 3}}},
        {"a gap of ten is jumped", "abcdefghijklmn", "XYcdefghijklXY", {{3, 0, 2}, {3, 12, 14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowRig rig;
        rig.shown(3, 0, c.shown, 0x0F);
        rig.want(3, 0, c.wanted, 0x0F);
        std::vector<tap::Run> runs;
        RowRuns planner;
        planner.plan(rig.cost, rig.picture, 3, page_cols, 0x0F, runs);
        EXPECT_EQ(runs, c.runs);
        EXPECT_TRUE(std::equal(rig.picture.wanted(3), rig.picture.wanted(3) + page_cols, rig.picture.showing(3)))
            << "the row is marked as shown";
    }
}

// The colour grid's shape: glyphs in many colours on blanks of another
// background than the row shows. Erasing the row in the blanks' colour and
// then writing only the glyphs is shorter than writing every cell.
TEST(RowRuns, ScatteredGlyphsGoOverTheRowErasedFirst)
{
    RowRig rig;
    rig.shown(3, 0, std::string(80, 'a'), 0x07);
    rig.want(3, 0, std::string(80, ' '), 0x10);
    for (int i = 0; i < 4; ++i)
        rig.want(3, 10 + 20 * i, "x", static_cast<unsigned char>(0x11 + i));
    std::vector<tap::Run> runs{{0, 0, 5}};  // a run of another row before
    RowRuns planner;
    planner.plan(rig.cost, rig.picture, 3, page_cols, 0x0F, runs);
    const int blank = FrameCost::face_of(rig.cost.cell_of(' ', 0x10));
    const std::vector<tap::Run> want = {
        {0, 0, 5}, {3, 0, 0, 80, blank, -1}, {3, 10, 11, 0, 0, 1}, {3, 30, 31, 0, 0, 1},
        {3, 50, 51, 0, 0, 1}, {3, 70, 71, 0, 0, 1},
    };
    EXPECT_EQ(runs, want);
}

TEST(RowRuns, ARunErasesBlanksAndRepeatsLettersWhereShorter)
{
    struct Case {
        const char* name;
        std::string wanted;  // at column 5 of row 3, in 0x0F
        tap::Run run;
        std::string bytes;
        Pos after;
    };
    const std::vector<Case> cases = {
        {"letters", "abc", {3, 5, 8}, "abc", {3, 8}},
        {"a letter seven times: once, then repeated", "aaaaaaa", {3, 5, 12}, "a" + csi("6b"), {3, 12}},
        {"twice: written", "aa", {3, 5, 7}, "aa", {3, 7}},
        {"a box glyph is never repeated", "\xC4\xC4\xC4\xC4", {3, 5, 9},
         "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", {3, 9}},
        {"nine blanks inside: erased and jumped", "a         b", {3, 5, 16}, "a" + csi("9X") + csi("9C") + "b", {3, 16}},
        {"nine blanks at the end: erased, the cursor stays", "a         ", {3, 5, 15}, "a" + csi("9X"), {3, 6}},
        {"an erase run", "", {3, 5, 5, 10, 0x0F}, csi("10X"), {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowRig rig;
        rig.want(3, 5, c.wanted, 0x0F);
        std::string out;
        int pen = 0x0F;
        const Pos after = write_run(rig.cost, rig.picture, c.run, pen, out);
        EXPECT_EQ(out, c.bytes);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(pen, 0x0F);
    }
}

// A repeat never reaches the last two columns, where terminals differ about
// the margin; a run to the last column leaves the cursor not known.
TEST(RowRuns, ARunToTheRightMarginIsWrittenOut)
{
    RowRig rig;
    rig.want(3, 70, std::string(10, 'a'), 0x0F);
    std::string out;
    int pen = 0x0F;
    const Pos after = write_run(rig.cost, rig.picture, {3, 70, 80}, pen, out);
    EXPECT_EQ(out, "a" + csi("7b") + "aa");
    EXPECT_EQ(after, (Pos{-1, 80}));
}

}  // namespace
}  // namespace tap::test
