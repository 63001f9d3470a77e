// The half-block brush through the editing loop: Alt-D, half-row moves,
// Space and mouse drags setting pixels, the status line's pixel position,
// and two halves of every pair of colours with and without iCE colours.
#include <array>
#include <cstdio>

#include "ioedc/halfblock.h"
#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

using B = MouseButton;
using A = MouseAction;

constexpr unsigned char upper = 0xDF, lower = 0xDC, full = 0xDB;

class Brush : public CanvasLoop {
public:
    void SetUp() override
    {
        CanvasLoop::SetUp();
        c = blank_canvas(10);
    }
    // The working foreground fg, on black (F5 takes 00 for 07: 80 is black).
    void colour(int fg)
    {
        std::array<char, 4> hex{};
        std::snprintf(hex.data(), hex.size(), fg == 0 ? "80" : "0%X", fg);
        keys.fkey(5).type(hex.data());
    }
    void space() { keys.type(" "); }
    unsigned char glyph(int r, int col) { return static_cast<unsigned char>(ch(r, col)); }
};

TEST_F(Brush, SpaceSetsTheHalfUnderTheCursorAndUpDownMoveByHalfARow)
{
    keys.alt('d');
    colour(12);
    space();              // row 0, upper
    keys.key(KeyName::down);
    keys.key(KeyName::right);
    colour(10);
    space();              // row 0, lower, column 1
    keys.key(KeyName::down);
    keys.key(KeyName::right);
    space();              // row 1, upper, column 2
    keys.key(KeyName::up).key(KeyName::up);
    keys.key(KeyName::right);
    colour(9);
    space();              // row 0, upper, column 3
    keys.key(KeyName::down);
    colour(4);
    space();              // row 0, lower, column 3: both halves set
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(glyph(0, 0), upper);
    EXPECT_EQ(attr(0, 0), 0x0C);
    EXPECT_EQ(glyph(0, 1), lower);
    EXPECT_EQ(attr(0, 1), 0x0A);
    EXPECT_EQ(glyph(1, 2), upper);
    EXPECT_EQ(attr(1, 2), 0x0A);
    EXPECT_EQ(glyph(0, 3), upper);
    EXPECT_EQ(attr(0, 3), 0x49);
    EXPECT_EQ(text(0).substr(4), std::string(76, ' '));
    EXPECT_EQ(yp, 0);
}

TEST_F(Brush, AnyOtherGlyphBecomesTheHalfBlockForm)
{
    c.textrow(0)[0] = 'x';
    c.attrrow(0)[0] = 0x1E;  // blue behind: both halves blue
    keys.alt('d');
    colour(14);
    space();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(glyph(0, 0), upper);
    EXPECT_EQ(attr(0, 0), 0x1E);
}

TEST_F(Brush, TheStatusLineShowsThePixelPosition)
{
    std::vector<std::string> shown;
    keys.before_read = [&](int) { shown.push_back(page_text(1, 24, 16)); };
    keys.alt('d');
    keys.key(KeyName::down).key(KeyName::down).key(KeyName::down);
    keys.key(KeyName::right);
    keys.alt('d');
    run();
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0], "Row:  1  Col:  1");
    EXPECT_EQ(shown[1], "Pix:   1 Col:  1");
    EXPECT_EQ(shown[2], "Pix:   2 Col:  1");
    EXPECT_EQ(shown[4], "Pix:   4 Col:  1");
    EXPECT_EQ(shown[5], "Pix:   4 Col:  2");  // the column as the field editor shows it
    EXPECT_EQ(shown[6], "Row:  2  Col:  2");  // off again: rows
    EXPECT_EQ(page_text(24, 24, 5), "     ");
}

TEST_F(Brush, DownPastTheLastRowsLowerHalfAddsARowUpAtTheTopBeeps)
{
    labelled(2);
    keys.alt('d');
    keys.key(KeyName::up);
    for (int i = 0; i < 4; ++i)
        keys.key(KeyName::down);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(c.rows, 3);
    EXPECT_EQ(yp, 2);
}

// Every two colours in a cell's halves, bright and dark, with and without
// iCE: the upper set first, then the lower, each by the brush. With iCE the
// cell shows both; without it a bright lower half comes in front (▄) unless
// the upper is bright too, and then the lower shows its dark form (one
// colour in both is █).
TEST_F(Brush, TwoHalvesOfEveryPairOfColours)
{
    for (const bool ice : {false, true}) {
        SetUp();
        if (ice)
            keys.alt('i');
        keys.alt('d');
        for (int u = 0; u < 16; ++u) {
            keys.key(KeyName::home);
            for (int i = 0; i < u / 4; ++i)
                keys.key(KeyName::down).key(KeyName::down);  // rows 0-3, four upper colours a row
            right((u % 4) * 16);
            for (int l = 0; l < 16; ++l) {
                colour(u);
                space();
                keys.key(KeyName::down);
                colour(l);
                space();
                keys.key(KeyName::up);
                keys.key(KeyName::right);
            }
        }
        run();
        for (int u = 0; u < 16; ++u)
            for (int l = 0; l < 16; ++l) {
                SCOPED_TRACE("upper " + std::to_string(u) + ", lower " + std::to_string(l) + (ice ? ", iCE" : ""));
                const int r = u / 4, col = (u % 4) * 16 + l;
                const GlyphCell got{glyph(r, col), attr(r, col)};
                const int shows = ice || l < 8 || u < 8 || u == l ? l : l & 7;
                EXPECT_EQ(halves(got, ice), (HalfCell{u, shows}));
                if (!ice) {
                    EXPECT_LT(got.attr >> 4, 8) << "no blink";
                }
                if (u == l) {
                    EXPECT_EQ(got.glyph, full);
                } else if (!ice && l >= 8 && u < 8) {
                    EXPECT_EQ(got.glyph, lower);
                    EXPECT_EQ(got.attr, l | u << 4);
                } else {
                    EXPECT_EQ(got.glyph, upper);
                    EXPECT_EQ(got.attr, u | shows << 4);
                }
            }
    }
}

TEST_F(Brush, AMouseDragWithCellPositionsSetsUpperHalves)
{
    keys.alt('d');
    colour(13);
    keys.mouse(B::left, A::press, 2, 2);
    keys.mouse(B::left, A::drag, 5, 2);
    keys.mouse(B::left, A::release, 5, 2);
    EXPECT_EQ(run(), 0);
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(glyph(1, col), upper) << col;
        EXPECT_EQ(attr(1, col), 0x0D);
    }
    EXPECT_EQ(glyph(1, 5), ' ');
}

// With pixel positions (8 x 16 cells here) the half under the pointer is set,
// and a drag from one half-row to another sets the pixels between.
TEST_F(Brush, AMouseDragWithPixelPositionsSetsTheHalfUnderThePointer)
{
    keys.cell_size = {8, 16};
    keys.alt('d');
    colour(11);
    keys.mouse(B::left, A::press, 8 * 2 + 3, 16 * 1 + 12, 0, true);  // column 2, row 1, lower half
    keys.mouse(B::left, A::drag, 8 * 2 + 3, 16 * 3 + 2, 0, true);    // column 2, row 3, upper half
    keys.mouse(B::left, A::release, 8 * 2 + 3, 16 * 3 + 2, 0, true);
    keys.fkey(4);
    keys.mouse(B::left, A::press, 8 * 5 + 1, 16 * 0 + 9, 0, true);   // column 5, row 0, lower
    keys.mouse(B::left, A::drag, 8 * 6 + 1, 16 * 0 + 9, 0, true);
    keys.mouse(B::left, A::release, 8 * 6 + 1, 16 * 0 + 9, 0, true);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(glyph(1, 2), ' ');  // the first drag was undone whole
    EXPECT_EQ(glyph(2, 2), ' ');
    EXPECT_EQ(glyph(0, 5), lower);
    EXPECT_EQ(glyph(0, 6), lower);
    EXPECT_EQ(attr(0, 5), 0x0B);
}

TEST_F(Brush, APixelDragSetsEveryHalfOnItsWay)
{
    keys.cell_size = {8, 16};
    keys.alt('d');
    colour(11);
    keys.mouse(B::left, A::press, 8 * 2 + 3, 16 * 1 + 12, 0, true);
    keys.mouse(B::left, A::drag, 8 * 2 + 3, 16 * 3 + 2, 0, true);
    keys.mouse(B::left, A::release, 8 * 2 + 3, 16 * 3 + 2, 0, true);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(glyph(0, 2), ' ');
    EXPECT_EQ(glyph(1, 2), lower);  // row 1's lower half
    EXPECT_EQ(glyph(2, 2), full);   // both of row 2's
    EXPECT_EQ(attr(2, 2), 0x0B);
    EXPECT_EQ(glyph(3, 2), upper);  // row 3's upper
    EXPECT_EQ(glyph(4, 2), ' ');
}

TEST_F(Brush, EachPixelIsOneUndoStep)
{
    keys.alt('d');
    colour(12);
    space();
    keys.key(KeyName::down);
    space();
    keys.fkey(4);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(glyph(0, 0), upper);
    EXPECT_EQ(attr(0, 0), 0x0C);
}

}  // namespace
}  // namespace tap::test
