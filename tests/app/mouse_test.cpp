// Canvas mode's mouse through the editing loop, with mouse events in the key
// script as the terminal reports them (screen columns and rows from 1; the
// canvas starts at screen row 1).
#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

using B = MouseButton;
using A = MouseAction;

class MouseLoop : public CanvasLoop {
public:
    void SetUp() override
    {
        CanvasLoop::SetUp();
        c = blank_canvas(60);
    }
    void press(int x, int y, B b = B::left) { keys.mouse(b, A::press, x, y); }
    void drag(int x, int y, B b = B::left) { keys.mouse(b, A::drag, x, y); }
    void release(int x, int y, B b = B::left) { keys.mouse(b, A::release, x, y); }
    void glyph(const char* hex) { keys.fkey(2).type(hex); }
    void colour(const char* hex) { keys.fkey(5).type(hex); }
    std::string row(int r, int col, int n) { return text(r).substr(static_cast<size_t>(col), static_cast<size_t>(n)); }
};

TEST_F(MouseLoop, ALeftPressPlacesTheCursor)
{
    press(11, 6);
    release(11, 6);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(xp, 10);
    EXPECT_EQ(yp, 5);
    EXPECT_EQ(text(5), std::string(80, ' '));  // nothing drawn
}

TEST_F(MouseLoop, ALeftDragDrawsTheGlyphInTheWorkingColourWithoutGaps)
{
    glyph("db");
    colour("4E");
    press(3, 2);
    drag(4, 2);
    drag(8, 2);   // a jump: the cells between are drawn too
    drag(10, 4);  // and diagonally
    release(10, 4);
    drag(20, 10);  // no button held any more: nothing
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row(1, 0, 10), "  \xDB\xDB\xDB\xDB\xDB\xDB  ");
    EXPECT_EQ(row(2, 7, 3), " \xDB ");
    EXPECT_EQ(row(3, 8, 3), " \xDB ");
    EXPECT_EQ(attr(1, 2), 0x4E);
    EXPECT_EQ(attr(3, 9), 0x4E);
    EXPECT_EQ(attr(1, 1), 0x07);
    EXPECT_EQ(xp, 9);
    EXPECT_EQ(yp, 3);
    EXPECT_EQ(text(9), std::string(80, ' '));
}

TEST_F(MouseLoop, ADragIsOneUndoStep)
{
    glyph("b1");
    press(1, 1);
    drag(30, 1);
    drag(30, 9);
    release(30, 9);
    keys.fkey(4);
    EXPECT_EQ(run(), 0);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(text(r), std::string(80, ' ')) << r;
}

// A release that never came: the next press, or a key the tools read, ends
// the drag's step, so F4 takes back that drag and nothing after it.
TEST_F(MouseLoop, ADragWithoutItsReleaseEndsAtTheNextPressOrToolKey)
{
    glyph("db");
    press(1, 1);
    drag(5, 1);       // no release
    press(1, 3);
    drag(5, 3);       // no release either
    keys.alt('b');    // a mark at the cursor, row 3, column 5
    keys.fkey(4);     // takes back the second drag only
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row(0, 0, 6), "\xDB\xDB\xDB\xDB\xDB ");
    EXPECT_EQ(text(2), std::string(80, ' '));
}

TEST_F(MouseLoop, ADragBeforeAnyGlyphBeepsOnceAndDrawsNothing)
{
    press(1, 1);
    drag(5, 1);
    drag(9, 1);
    release(9, 1);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(text(0), std::string(80, ' '));
}

TEST_F(MouseLoop, ARightDragMarksABlock)
{
    labelled(60);
    press(2, 3, B::right);
    drag(4, 4, B::right);
    release(4, 4, B::right);
    keys.alt('c');
    press(21, 11);
    release(21, 11);
    keys.alt('v');
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row(10, 20, 3), label(2).substr(1, 3));
    EXPECT_EQ(row(11, 20, 3), label(3).substr(1, 3));
    EXPECT_EQ(row(12, 20, 3), label(12).substr(20, 3));
    EXPECT_EQ(attr(11, 21), attr(3, 0));
}

TEST_F(MouseLoop, TheWheelScrollsTheViewThreeRows)
{
    labelled(60);
    struct Turn {
        const char* name;
        std::vector<B> notches;
        int top;
    };
    const Turn turns[] = {
        {"down", {B::wheel_down}, 3},
        {"down twice, up once", {B::wheel_down, B::wheel_down, B::wheel_up}, 3},
        {"up at the top", {B::wheel_up}, 0},
        {"to the end and past it", std::vector<B>(20, B::wheel_down), 38},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        SetUp();
        labelled(60);
        for (const B b : t.notches)
            keys.mouse(b, A::press, 10, 10);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(toprow(), t.top);
        EXPECT_GE(yp, t.top);
        EXPECT_LT(yp, t.top + 22);
    }
}

TEST_F(MouseLoop, APressOnTheGlyphSetRowTakesThatGlyph)
{
    // Row 25 shows the first set: each key's digit, then its glyph, from
    // column 11 four columns apart ("1░  2▒  3▓  4█").
    press(15, 25);  // the digit 2
    press(1, 1);
    drag(2, 1);
    release(2, 1);
    press(20, 25);  // the glyph after 3
    press(1, 2);
    drag(2, 2);
    release(2, 2);
    press(17, 25);  // between keys: nothing
    press(1, 3);
    drag(2, 3);
    release(2, 3);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row(0, 0, 2), "\xB1\xB1");
    EXPECT_EQ(row(1, 0, 2), "\xB2\xB2");
    EXPECT_EQ(row(2, 0, 2), "\xB2\xB2");
}

TEST_F(MouseLoop, ShiftWithTheMouseIsLeftToTheTerminal)
{
    glyph("db");
    keys.mouse(B::left, A::press, 5, 5, mod::shift);
    keys.mouse(B::left, A::drag, 9, 5, mod::shift);
    keys.mouse(B::left, A::release, 9, 5, mod::shift);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(xp, 0);
    EXPECT_EQ(yp, 0);
    EXPECT_EQ(text(4), std::string(80, ' '));
}

TEST_F(MouseLoop, TheMouseMovesAFloatingBlock)
{
    labelled(60);
    keys.key(Key::named(KeyName::right, mod::shift));
    keys.alt('c');  // "R0" of row 0
    keys.alt('v');
    press(1, 1);  // on the block: held by its first cell
    drag(31, 6);
    release(31, 6);
    press(50, 10);  // off it: its corner goes there
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row(9, 49, 2), "R0");
    EXPECT_EQ(row(5, 30, 2), label(5).substr(30, 2));  // only where it was stamped
}

TEST_F(MouseLoop, ReportsAreOnWhileEditingOffInPanelsAndAtTheEnd)
{
    std::vector<bool> during;
    keys.before_read = [&](int) { during.push_back(keys.mouse_reports); };
    keys.fkey(1).key(' ').key(' ').key(' ').key(' ');  // F1's four pages
    keys.fkey(2).esc();
    keys.fkey(5).esc();
    keys.fkey(6).esc();
    keys.alt('s').esc();
    keys.type("a");
    run();
    EXPECT_FALSE(keys.mouse_reports);
    // On while the loop reads a key, off while each panel does.
    ASSERT_EQ(during.size(), 15u);
    const std::vector<bool> want = {true,  false, false, false, false, true, false, true,
                                    false, true,  false, true,  false, true, true};
    EXPECT_EQ(during, want);
}

}  // namespace
}  // namespace tap::test
