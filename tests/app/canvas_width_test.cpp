// Canvases of other widths than 80: typing, the tools and the row commands
// work in the canvas's own columns, and the view shows its rows that wide.
#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

using CanvasWidth = CanvasLoop;

// A canvas narrower than the screen: the row ends at its last column, and
// the screen right of it shows nothing of the next row: it is shaded as
// outside the canvas.
TEST_F(CanvasWidth, ANarrowCanvasEndsItsRowsAtItsLastColumn)
{
    labelled(30, 40);
    keys.ctrl('q').key('d');  // to the end of the text: the last column
    keys.type("Z");           // typed in the last column: on to the next row
    keys.type("Y");
    right(39);
    keys.key(KeyName::right);  // past the last column: the row's end
    run();
    EXPECT_EQ(text(0), label(0, 40).substr(0, 39) + "Z");
    EXPECT_EQ(text(1), "Y" + label(1, 40).substr(1));
    EXPECT_EQ(page_text(1, 1, 40), text(0));
    EXPECT_EQ(page_text(41, 1, 40), std::string(40, '\xB0')) << page_dump();
    EXPECT_EQ(page_attr(80, 1), 0x08);
    EXPECT_EQ(yp, 1);
    EXPECT_EQ(xp, 39);
}

TEST_F(CanvasWidth, ToolsAndRowCommandsStayInANarrowCanvas)
{
    labelled(30, 40);
    down(2);
    right(30);
    keys.fkey(7);  // a box from column 31 of row 3 ...
    down(3);
    right(9);
    keys.fkey(7);  // ... to column 40 of row 6; the cursor back at the first
    down(10);
    keys.fkey(9);  // a line from column 31 of row 13 to the canvas's edge
    down(1);
    keys.ctrl('n');  // split row 14 at column 31
    run();
    EXPECT_EQ(ch(2, 30), single.bul);
    EXPECT_EQ(ch(2, 39), single.bur);
    EXPECT_EQ(ch(5, 39), single.blr);
    EXPECT_EQ(ch(3, 39), single.bv);
    EXPECT_EQ(text(12), label(12, 40).substr(0, 30) + std::string(10, static_cast<char>(single.bh)));
    EXPECT_EQ(text(13), padded(label(13, 40).substr(0, 30)));
    EXPECT_EQ(text(14), padded(label(13, 40).substr(30)));
    EXPECT_EQ(c.rows, 31);
    for (int r = 0; r < c.rows; ++r)
        ASSERT_EQ(std::string(c.textrow(r)).size(), 40u) << r;
}

}  // namespace
}  // namespace tap::test
