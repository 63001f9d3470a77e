// Canvas mode's commands over the whole canvas: row commands, the rectangle
// tools with corners in different views, lines to the canvas's edges with
// junctions outside the view, and undo.
#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

using CanvasCommands = CanvasLoop;

bool rowattrs(CanvasLoop& t, int r, unsigned char a)
{
    for (int col = 0; col < 80; ++col)
        if (t.attr(r, col) != a)
            return false;
    return true;
}

TEST_F(CanvasCommands, DeleteRowPullsTheRowsBelowUpAndShortensTheCanvas)
{
    for (const int synch : {0, 1}) {
        SCOPED_TRACE(synch);
        SetUp();
        colorsynch = synch;
        down(40);
        keys.ctrl('y');
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(c.rows, 59);
        EXPECT_EQ(text(39), label(39));
        for (int r = 40; r < 59; ++r) {
            ASSERT_EQ(text(r), label(r + 1)) << r;
            ASSERT_TRUE(rowattrs(*this, r, synch ? r + 2 : r + 1)) << r;
        }
        EXPECT_EQ(yp, 40);
        EXPECT_EQ(page_row(22), label(41));  // the view shows the row that moved up
    }
}

TEST_F(CanvasCommands, DeleteRowOnAOneScreenCanvasBlanksItsLastRow)
{
    labelled(25);
    colorsynch = 1;
    down(3);
    keys.ctrl('y');
    run();
    EXPECT_EQ(c.rows, 25);
    EXPECT_EQ(text(3), label(4));
    EXPECT_EQ(text(23), label(24));
    EXPECT_EQ(text(24), std::string(80, ' '));
    EXPECT_TRUE(rowattrs(*this, 24, 15));
}

// Shorter than a screen, a canvas keeps its height too; undo takes a split's
// new row back.
TEST_F(CanvasCommands, AShortCanvasKeepsItsHeightOnDeleteAndUndoesASplit)
{
    labelled(10);
    down(3);
    keys.ctrl('y');
    run();
    EXPECT_EQ(c.rows, 10);
    EXPECT_EQ(text(3), label(4));
    EXPECT_EQ(text(9), std::string(80, ' '));

    SetUp();
    labelled(3);
    keys.ctrl('n');
    keys.fkey(4);
    run();
    EXPECT_EQ(c.rows, 3);
    EXPECT_EQ(text(2), label(2));
}

TEST_F(CanvasCommands, DeleteTheLastRowOfATallCanvas)
{
    quick('c');
    keys.ctrl('y');
    run();
    EXPECT_EQ(c.rows, 59);
    EXPECT_EQ(yp, 58);
    EXPECT_EQ(text(58), label(58));
}

TEST_F(CanvasCommands, SplitPushesTheRowsBelowDownAndGrowsTheCanvas)
{
    for (const int synch : {0, 1}) {
        SCOPED_TRACE(synch);
        SetUp();
        colorsynch = synch;
        down(30);
        right(10);
        keys.ctrl('n');
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(c.rows, 61);
        EXPECT_EQ(text(30), padded(label(30).substr(0, 10)));
        EXPECT_EQ(text(31), padded(label(30).substr(10)));
        for (int r = 32; r < 61; ++r)
            ASSERT_EQ(text(r), label(r - 1)) << r;
        EXPECT_TRUE(rowattrs(*this, 31, 32));  // the new row keeps its position's colours
        EXPECT_TRUE(rowattrs(*this, 60, synch ? 60 : 7));
        EXPECT_EQ(yp, 31);
        EXPECT_EQ(xp, 0);
        EXPECT_EQ(page_row(22), text(31));  // the view scrolled to the new row
    }
}

// A full canvas has no room for the row a split pushes down: the split is
// refused with a beep, as Down is on its last row, and no row moves.
TEST_F(CanvasCommands, SplitOnAFullCanvasIsRefusedWithABeep)
{
    labelled(canvas_max_rows);
    down(5);
    right(3);
    keys.ctrl('n');
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(c.rows, canvas_max_rows);
    for (int r = 0; r < canvas_max_rows; ++r)
        ASSERT_EQ(text(r), label(r)) << r;
    EXPECT_EQ(yp, 5);
    EXPECT_EQ(xp, 3);
}

TEST_F(CanvasCommands, ZapBlanksEveryCanvasRowAndUndoBringsThemBack)
{
    colorsynch = 1;
    quick('c');
    keys.ctrl('z').key('y');
    EXPECT_EQ(run(), 0);
    for (int r = 0; r < 60; ++r) {
        ASSERT_EQ(text(r), std::string(80, ' ')) << r;
        ASSERT_TRUE(rowattrs(*this, r, 15)) << r;
    }
    EXPECT_EQ(c.rows, 60);
    EXPECT_EQ(yp, 1);
    EXPECT_EQ(page_row(1), std::string(80, ' '));

    SetUp();
    quick('c');
    keys.ctrl('z').key('y').fkey(4);
    run();
    for (int r = 0; r < 60; ++r)
        ASSERT_EQ(text(r), label(r)) << r;
}

TEST_F(CanvasCommands, ZapAnsweredNoChangesNothing)
{
    keys.ctrl('z').key('n');
    run();
    for (int r = 0; r < 60; ++r)
        ASSERT_EQ(text(r), label(r)) << r;
}

// First corner at canvas row 3, column 6; the second 22 rows lower, in the next view.
TEST_F(CanvasCommands, RectangleToolsTakeCornersFromDifferentViews)
{
    const auto corners = [](CanvasLoop& t, int fkey) {
        t.down(3);
        t.right(5);
        t.keys.fkey(fkey);
        t.keys.key(KeyName::pgdn);
        t.right(10);
        t.keys.fkey(fkey);
    };
    corners(*this, 7);
    run();
    EXPECT_EQ(ch(3, 5), single.bul);
    EXPECT_EQ(ch(3, 15), single.bur);
    EXPECT_EQ(ch(25, 5), single.bll);
    EXPECT_EQ(ch(25, 15), single.blr);
    for (int r = 4; r < 25; ++r) {
        ASSERT_EQ(ch(r, 5), single.bv) << r;
        ASSERT_EQ(ch(r, 15), single.bv) << r;
    }
    EXPECT_EQ(ch(26, 5), label(26)[5]);
    EXPECT_EQ(yp, 3);  // back at the first corner, in view again
    EXPECT_EQ(xp, 5);
    EXPECT_EQ(toprow(), 3);

    SetUp();
    corners(*this, 7);  // the cursor goes back to the first corner
    keys.fkey(8).key(KeyName::pgdn);
    right(10);
    keys.fkey(8);
    run();
    EXPECT_EQ(ch(3, 5), ' ');
    EXPECT_EQ(ch(25, 15), ' ');
    EXPECT_EQ(ch(10, 5), ' ');

    SetUp();
    corners(*this, 3);
    run();
    for (int r = 3; r <= 25; ++r) {
        ASSERT_EQ(attr(r, 5), 0x1F) << r;
        ASSERT_EQ(attr(r, 15), 0x1F) << r;
        ASSERT_EQ(attr(r, 16), r + 1) << r;
    }
    EXPECT_EQ(attr(2, 5), 3);
    EXPECT_EQ(attr(26, 5), 27);
}

TEST_F(CanvasCommands, VerticalLineRunsToTheCanvasBottom)
{
    down(40);
    right(10);
    keys.fkey(10);
    run();
    for (int r = 40; r < 60; ++r)
        ASSERT_EQ(ch(r, 10), single.bv) << r;
    EXPECT_EQ(ch(39, 10), label(39)[10]);
}

// The cursor on the view's top row: the cells above it are outside the view.
TEST_F(CanvasCommands, LineJunctionsSeeRowsOutsideTheView)
{
    for (const int r : {8, 9, 10})
        c.textrow(r)[9] = static_cast<char>(single.bv);
    c.textrow(8)[20] = static_cast<char>(single.bh);
    c.textrow(8)[19] = static_cast<char>(single.bh);
    c.textrow(8)[21] = static_cast<char>(single.bh);
    down(30);
    up(21);  // row 9 at the top of the view
    right(10);
    keys.fkey(9);
    right(10);
    keys.fkey(10);
    run();
    ASSERT_EQ(toprow(), 9);
    EXPECT_EQ(ch(9, 9), single.blvc);  // joined to the rows above and below
    EXPECT_EQ(ch(8, 20), single.bhc);  // the row above the view joins the vertical line
}

TEST_F(CanvasCommands, UndoTakesBackTheCanvasHeight)
{
    down(10);
    keys.ctrl('y').ctrl('y').ctrl('y');
    keys.fkey(4);
    run();
    EXPECT_EQ(c.rows, 58);  // back to before the last ^Y
    for (int r = 0; r < 10; ++r)
        ASSERT_EQ(text(r), label(r));
    EXPECT_EQ(text(10), label(12));  // the row that ^Y took, its text too
    EXPECT_EQ(text(11), label(13));

    SetUp();
    quick('c');
    down(5);
    keys.ctrl('n');
    keys.fkey(4);
    run();
    EXPECT_EQ(c.rows, 65);  // the rows Down added stay; the split is taken back
    EXPECT_EQ(text(64), std::string(80, ' '));
    EXPECT_LE(yp, 64);
}

TEST_F(CanvasCommands, DepositLandsInTheCanvasRowOnScreen)
{
    down(40);
    keys.fkey(2).type("c9").ctrl('l');
    run();
    EXPECT_EQ(ch(40, 0), static_cast<char>(0xC9));
    EXPECT_EQ(page_char(1, 22), 0xC9);
}

}  // namespace
}  // namespace tap::test
