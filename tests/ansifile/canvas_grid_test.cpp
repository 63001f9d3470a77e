// The canvas grid: a blank canvas, and growing and shrinking it.
#include <gtest/gtest.h>

#include <string>

#include "ansifile/canvas.h"
#include "ansifile/workspace.h"

namespace tap {
namespace {

// Checks the height and contents of a canvas as blank_canvas makes it and as resize changes it.
// Each test builds its own canvas, so none depends on another. They judge blank rows through
// expect_blank, which reads the text through textof and the attributes cell by cell.
std::string textof(Canvas& c, int r) { return std::string(c.textrow(r)); }

void expect_blank(Canvas& c, int r)
{
    EXPECT_EQ(textof(c, r), std::string(80, ' ')) << "row " << r;
    // ASSERT_EQ returns from this helper at the first wrong cell, so a bad row gives one message
    // and not 80, and the caller goes on to its next row.
    for (int col = 0; col < 80; ++col)
        ASSERT_EQ(c.attrrow(r)[col], 7) << "row " << r << " col " << col;
    // The attribute row has a cell past the last column, index 80, which must hold 0 and not 7.
    EXPECT_EQ(c.attrrow(r)[80], 0) << "row " << r;
}

TEST(CanvasGrid, BlankCanvasIsAFullScreenOfBlankRows)
{
    Canvas c = blank_canvas();
    EXPECT_EQ(c.rows, canvas_new_rows);
    EXPECT_EQ(c.text.size(), static_cast<size_t>(canvas_new_rows) * ws_stride);
    EXPECT_EQ(c.attrs.size(), c.text.size());
    EXPECT_FALSE(c.sauce.has_value());
    for (int r = 0; r < c.rows; ++r)
        expect_blank(c, r);
}

TEST(CanvasGrid, HeightIsKeptWithinItsBounds)
{
    // A height out of bounds is moved to the nearest bound: 0 gives 1 row, and one past
    // canvas_max_rows gives canvas_max_rows.
    const struct {
        int asked, rows;
    } cases[] = {{0, 1}, {1, 1}, {23, 23}, {25, 25}, {59, 59},
                 {canvas_max_rows, canvas_max_rows}, {canvas_max_rows + 1, canvas_max_rows}};
    for (const auto& k : cases) {
        Canvas c = blank_canvas(k.asked);
        EXPECT_EQ(c.rows, k.rows) << k.asked;
        EXPECT_EQ(c.text.size(), static_cast<size_t>(k.rows) * ws_stride) << k.asked;
        expect_blank(c, c.rows - 1);
    }
}

TEST(CanvasGrid, GrowingKeepsEveryRowAndAddsBlankOnes)
{
    Canvas c = blank_canvas(30);
    c.textrow(29)[3] = 'Z';
    // The cast here and in the check below keeps both sides char, so they match even where char is
    // signed and 0x9F is negative.
    c.attrrow(29)[3] = static_cast<char>(0x9F);
    c.resize(40);
    EXPECT_EQ(c.rows, 40);
    EXPECT_EQ(c.textrow(29)[3], 'Z');
    EXPECT_EQ(c.attrrow(29)[3], static_cast<char>(0x9F));
    for (int r = 30; r < 40; ++r)
        expect_blank(c, r);
}

TEST(CanvasGrid, ShrinkingDropsTheLastRowsAndGrowingAgainBlanksThem)
{
    Canvas c = blank_canvas(40);
    c.textrow(10)[0] = 'A';
    c.textrow(35)[0] = 'B';
    // Glyph and attribute are both changed, so either one surviving the shrink would show.
    c.attrrow(35)[0] = 0x4E;
    c.resize(30);
    EXPECT_EQ(c.rows, 30);
    EXPECT_EQ(c.text.size(), static_cast<size_t>(30) * ws_stride);
    EXPECT_EQ(c.textrow(10)[0], 'A');
    c.resize(40);
    expect_blank(c, 35);  // what was dropped does not come back
}

}  // namespace
}  // namespace tap
