// The workspace repaint.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "iolib/pagebuf.h"
#include "iolib/redraw.h"
#include "platform/textpage.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

// Checks the repaint of a text grid onto a rectangle of the page. Grid rows lie one byte more than
// the width apart, leaving room for a NUL, hence 81 for 80 columns; the colour grid has the same
// layout. The repaint pads or cuts each row in the caller's own grid, composes the picture in
// buffer 1 and shows it. SetUp covers the page with '~' in 0x47 and keeps a copy, so every cell
// the repaint leaves alone can be recognized.
constexpr int stride = 81;

class Repaint : public IolibTest {
protected:
    void SetUp() override
    {
        IolibTest::SetUp();
        // Every cell of the page shows '~' in 0x47 before the repaint.
        for (int i = 0; i < page_bytes; i += 2) {
            videopage()[i] = '~';
            videopage()[i + 1] = 0x47;
        }
        // Taken after the fill, as the reference for cells that must not change.
        before = videopage();
        text.fill(0);
        colours.fill(0x0F);
    }

    char* row(int r) { return text.data() + r * stride; }
    // strcpy checks no length: s may have at most 80 characters, or it runs into the next row.
    void set_row(int r, const char* s) { std::strcpy(row(r), s); }

    std::array<char, 25 * stride> text{};
    std::array<char, 25 * stride> colours{};
    vscreen before{};
};

TEST_F(Repaint, WorkspaceRowsGoToScreenRows1To22Only)
{
    set_row(0, "first row");
    // Grid rows count from 0 and screen rows from 1, so 21 is the last of the 22 shown and 22
    // falls outside.
    set_row(21, "last row");
    set_row(22, "not shown");
    for (int c = 0; c < 80; ++c)
        colours[5 * stride + c] = static_cast<char>(0x10 + c % 16);
    redrawc(text.data(), colours.data(), 1, 1, 80, 22);

    EXPECT_EQ(page_row(1), padded("first row", 80));
    EXPECT_EQ(page_row(22), padded("last row", 80));
    EXPECT_EQ(page_row(6), blanks(80));
    for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(page_attr(x, 1), 0x0F);
        EXPECT_EQ(page_attr(x, 6), 0x10 + (x - 1) % 16);
    }
    for (int i = cell_offset(1, 23); i < page_bytes; ++i)
        ASSERT_EQ(videopage()[i], before[i]) << "byte " << i << " below the workspace changed";
}

TEST_F(Repaint, RowsArePaddedInTheWorkspace)
{
    set_row(3, "abc");
    redrawc(text.data(), colours.data(), 1, 1, 80, 22);
    for (int r = 0; r < 22; ++r)
        EXPECT_EQ(std::strlen(row(r)), 80u) << "row " << r;
    EXPECT_EQ(std::string(row(3)), padded("abc", 80));
    EXPECT_EQ(std::strlen(row(22)), 0u) << "a row outside the repaint was padded";
}

TEST_F(Repaint, LongerRowIsCutAtTheWidth)
{
    std::memset(row(0), 'x', 15);  // runs into the next row's bytes
    row(0)[15] = '\0';
    // With width 10 the second grid row starts at byte 11, inside the run of x's; cutting the
    // first row puts a NUL at byte 10.
    redrawc(text.data(), colours.data(), 3, 2, 10, 2);
    EXPECT_EQ(std::strlen(row(0)), 10u);
    EXPECT_EQ(page_text(1, 2, 14), "~~xxxxxxxxxx~~");
}

TEST_F(Repaint, SmallRectangleLeavesTheRestOfThePage)
{
    // A 4-wide grid: rows sit 5 bytes apart.
    char grid[] = "ab\0\0\0cdefg";
    // The fifth byte only fills the gap between rows; 0x21 starts the second row.
    char attrs[] = "\x11\x12\x13\x14\0\x21\x22\x23\x24";
    redrawc(grid, attrs, 5, 3, 4, 2);
    EXPECT_EQ(page_text(4, 3, 6), "~ab  ~");
    EXPECT_EQ(page_text(4, 4, 6), "~cdef~");
    EXPECT_EQ(std::string(grid, 4), "ab  ");
    EXPECT_EQ(grid[9], '\0') << "the second row is cut at the width";
    EXPECT_EQ(page_attr(8, 3), 0x14);
    EXPECT_EQ(page_attr(5, 4), 0x21);
    int changed = 0;
    // Counts every written byte, since none of the new ones equals '~' or the old attribute 0x47.
    for (int i = 0; i < page_bytes; ++i)
        changed += videopage()[i] != before[i];
    EXPECT_EQ(changed, 16);  // eight cells, characters and attributes
}

TEST_F(Repaint, WithoutColoursEveryCellTakesTheSingleColour)
{
    bfore = 14;
    bback = 1;
    set_row(2, "plain");
    // With null for the colours, each cell takes bback * 16 + bfore, here 1 * 16 + 14 = 0x1E.
    redrawc(text.data(), nullptr, 1, 1, 80, 22);
    EXPECT_EQ(page_row(3), padded("plain", 80));
    for (int y = 1; y <= 22; ++y)
        for (int x = 1; x <= 80; ++x)
            ASSERT_EQ(page_attr(x, y), 0x1E) << x << "," << y;
    EXPECT_EQ(page_attr(1, 23), 0x47);
}

TEST_F(Repaint, RedrawIsTheSingleColourRepaint)
{
    bfore = 2;
    bback = 0;
    set_row(0, "one");
    redraw(text.data(), 1, 1, 80, 3);
    EXPECT_EQ(page_row(1), padded("one", 80));
    EXPECT_EQ(page_attr(1, 3), 0x02);
    EXPECT_EQ(page_row(4), std::string(80, '~'));
}

TEST_F(Repaint, TheFrameIsComposedInBuffer1)
{
    set_row(0, "frame");
    redrawc(text.data(), colours.data(), 1, 1, 80, 22);
    // Compares whole pages, so buffer 1 must also hold the '~' rows below the rectangle.
    EXPECT_TRUE(*sbuff[1] == videopage());
}

}  // namespace
}  // namespace tap::test
