// The drawing tools through the editing loop: corners, snapshots, undo.
#include "tests/app/edit_fixture.h"

namespace tap::test {
namespace {

TEST_F(EditLoop, MakeBoxFromEitherCornerAndUndo)
{
    down(4);
    right(6);
    keys.ctrl('b');  // far corner first
    keys.ext(scan::Home);
    down(1);
    right(2);
    keys.fkey(7);
    run();
    EXPECT_EQ(text(1).substr(2, 5), "\xDA\xC4\xC4\xC4\xBF");
    EXPECT_EQ(text(2).substr(2, 5), "\xB3   \xB3");
    EXPECT_EQ(text(4).substr(2, 5), "\xC0\xC4\xC4\xC4\xD9");
    EXPECT_EQ(xp, 6);  // back on the corner marked first
    EXPECT_EQ(yp, 4);
}

TEST_F(EditLoop, UndoTakesABoxBack)
{
    keys.fkey(7);
    right(3);
    down(2);
    keys.fkey(7).fkey(4);
    run();
    for (int r = 0; r < 22; ++r)
        EXPECT_EQ(text(r), std::string(80, ' '));
}

TEST_F(EditLoop, MakeAndUnmakeShareTheirFirstCorner)
{
    keys.fkey(7);  // make box corner at (0, 0)
    right(2);
    keys.fkey(8);  // unmake box corner replaces it at (2, 0)
    right(2);
    down(2);
    keys.fkey(8);  // unmake (2,0)-(4,2)
    keys.ext(scan::Home);
    keys.fkey(7);  // make box: second press, corner (2, 0) to (0, 0)
    run();
    EXPECT_EQ(text(0).substr(0, 3), "\xC0\xC4\xD9");  // a one-row box from (2, 0) to (0, 0)
}

TEST_F(EditLoop, HorizontalLineAcrossVerticalLineLeavesCross)
{
    right(5);
    keys.fkey(10);
    keys.ext(scan::Home);
    down(3);
    keys.fkey(9);
    run();
    EXPECT_EQ(text(3).substr(3, 4), "\xC4\xC4\xC5\xC4");
    EXPECT_EQ(text(2)[5], '\xB3');
    EXPECT_EQ(xp, 0);
    EXPECT_EQ(yp, 3);
}

}  // namespace
}  // namespace tap::test
