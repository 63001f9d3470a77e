// The frame writer's prices on xterm-256color: the bytes of each cursor move
// and colour change, and that what a choice is priced at is what it sends.
#include "terminal/framecost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/framewriter_support.h"

namespace tap::test {
namespace {

// The setup shared by these tests: 256 colours, UTF-8 glyphs and the full page size.
FrameCost xterm_cost()
{
    FrameCost cost(xterm_codes(), ColorDepth::colors256, utf8_glyphs());
    cost.resize(page_rows, page_cols);
    return cost;
}

TEST(FrameCost, EachMoveTakesTheShortestWayThere)
{
    struct Case {
        const char* name;
        Pos from, to;
        std::string bytes;
    };
    // Positions count from 0 but the terminal's addresses from 1, so {4, 9} is sent as 5;10H. A
    // row of -1 means the place is not known, which rules out relative moves. For ten columns
    // right, "16G" and "10C" both take 5 bytes with their ESC [, and the column address is
    // expected.
    const std::vector<Case> cases = {
        {"nowhere", {4, 9}, {4, 9}, ""},
        {"from a place not known, absolute", {-1, 0}, {4, 9}, csi("5;10H")},
        {"home, shorter than its address", {-1, 0}, {0, 0}, csi("H")},
        {"one column right", {4, 9}, {4, 10}, csi("C")},
        {"ten right: to the column, as short as the count and first", {4, 5}, {4, 15}, csi("16G")},
        {"one back", {4, 9}, {4, 8}, "\b"},
        {"back to the first column", {4, 30}, {4, 0}, "\r"},
        {"the next row's first column", {4, 9}, {5, 0}, "\r\n"},
        {"two rows down in the same column", {4, 9}, {6, 9}, "\n\n"},
        {"three rows down, absolute", {4, 9}, {7, 9}, csi("8;10H")},
        {"a row up, absolute", {4, 9}, {3, 9}, csi("4;10H")},
    };
    FrameCost cost = xterm_cost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        const FrameCost::Way w = cost.way(c.from, c.to);
        FrameCost::send(w, out);
        EXPECT_EQ(out, c.bytes);
        // The price has to equal the bytes really sent, both for the way chosen and for move(),
        // which only prices. Otherwise choices made by comparing prices would not give the
        // shortest output.
        EXPECT_EQ(w.cost, static_cast<int>(out.size()));
        EXPECT_EQ(cost.move(c.from, c.to), static_cast<int>(out.size()));
    }
}

TEST(FrameCost, AColourChangeSendsOnlyWhatDiffers)
{
    struct Case {
        const char* name;
        int from, to;
        std::string bytes;
    };
    // An attribute holds the foreground in its low four bits, the background in the next three and
    // blink in the top one. So 0x21 is foreground 1 on background 2, sent as 19 and 34. Taking
    // blink off goes through a reset, which also drops the colours: 0x8F to 0x0F sends both again
    // though neither changed.
    const std::vector<Case> cases = {
        {"the same colours", 0x0F, 0x0F, ""},
        {"the background alone", 0x0F, 0x1F, csi("48;5;19m")},
        {"the foreground alone", 0x0F, 0x0E, csi("38;5;227m")},
        {"both in one sequence", 0x0F, 0x21, csi("38;5;19;48;5;34m")},
        {"blink added", 0x0F, 0x8F, csi("5m")},
        {"blink taken off: a reset, then the colours", 0x8F, 0x0F, "\033(B" + csi("0;38;5;231;48;5;16m")},
        {"from colours not known: a reset first", -1, 0x1F, "\033(B" + csi("0;38;5;231;48;5;19m")},
    };
    FrameCost cost = xterm_cost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        cost.sgr(c.from, c.to, out);
        EXPECT_EQ(out, c.bytes);
        // colours() prices the change without writing it, and must agree with what sgr() appended.
        EXPECT_EQ(cost.colours(c.from, c.to), static_cast<int>(out.size()));
    }
}

// A blank shows only its background: the pen that writes it keeps the
// foreground (and blink) where changing the background alone is shorter.
TEST(FrameCost, ABlankIsWrittenInTheCheapestPenThatShowsIt)
{
    struct Case {
        const char* name;
        int pen;
        unsigned char glyph, attr;
        int wanted;  // the pen
    };
    // From pen 0x1F, a blank in 0x40 needs just the new background, giving pen 0x4F. The letter
    // 'x' shows its foreground as well, so it needs 0x40 itself. With pen -1 there is no known
    // foreground to keep.
    const std::vector<Case> cases = {
        {"a blank the pen shows already", 0x0F, ' ', 0x07, 0x0F},
        {"NUL as a blank", 0x0F, 0, 0x0A, 0x0F},
        {"a blank on another background: the foreground kept", 0x1F, ' ', 0x40, 0x4F},
        {"a letter on it: its own colours", 0x1F, 'x', 0x40, 0x40},
        {"from colours not known: the blank's own", -1, ' ', 0x40, 0x40},
    };
    FrameCost cost = xterm_cost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Cell cell = cost.cell_of(c.glyph, c.attr);
        // The expected pen goes through same_look so that both sides are in the form in which pens
        // are compared.
        EXPECT_EQ(cost.pen_for(c.pen, cell), cost.same_look(c.wanted));
        EXPECT_TRUE(cost.shows(cost.pen_for(c.pen, cell), cell));
    }
}

TEST(FrameCost, ARunCostsItsGlyphsAndColourChanges)
{
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned char, unsigned char>> cells;  // glyph, attribute
        int bytes;
        int pen;  // after
    };
    // Each background change here is 10 bytes, as in ESC [48;5;19m. Going to 0x1F for 'x' and back
    // to 0x0F for 'y' therefore costs 2 glyphs and two changes, 22 bytes. The box glyph 0xC9 is
    // one cell but three bytes in UTF-8.
    const std::vector<Case> cases = {
        {"letters in the pen's colours", {{'a', 0x0F}, {'b', 0x0F}}, 2, 0x0F},
        {"a letter on another background", {{'x', 0x1F}}, 1 + 10, 0x1F},
        {"and back", {{'x', 0x1F}, {'y', 0x0F}}, 2 + 10 + 10, 0x0F},
        {"a box glyph: its UTF-8 bytes", {{0xC9, 0x0F}}, 3, 0x0F},
        {"a blank on blue: the foreground kept", {{' ', 0x10}}, 1 + 10, 0x1F},
    };
    FrameCost cost = xterm_cost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cell> row;
        for (const auto& [glyph, attr] : c.cells)
            row.push_back(cost.cell_of(glyph, attr));
        // cells() starts from this pen and leaves in it the pen after the run, so each case must
        // begin again from 0x0F.
        int pen = 0x0F;
        EXPECT_EQ(cost.cells(row.data(), 0, static_cast<int>(row.size()), pen), c.bytes);
        EXPECT_EQ(pen, cost.same_look(c.pen));
    }
}

// Comparing by look keeps changes nobody could see from counting as differences: a blank's
// foreground does not matter, and its background does.
TEST(FrameCost, CellsAreComparedAsTheyLook)
{
    const FrameCost cost = xterm_cost();
    EXPECT_EQ(cost.cell_of(' ', 0x07), cost.cell_of(' ', 0x0F)) << "blanks differing in foreground";
    EXPECT_EQ(cost.cell_of(0, 0x07), cost.cell_of(' ', 0x07)) << "NUL and space";
    EXPECT_NE(cost.cell_of(' ', 0x07), cost.cell_of(' ', 0x17)) << "blanks differing in background";
    EXPECT_NE(cost.cell_of('x', 0x07), cost.cell_of('x', 0x0F)) << "letters differing in foreground";
    EXPECT_TRUE(cost.repeatable(cost.cell_of('x', 0x07)));
    // The box glyph 0xC4 takes three bytes, and is not repeatable even though its size would make
    // a repeat pay sooner than for a letter.
    EXPECT_FALSE(cost.repeatable(cost.cell_of(0xC4, 0x07))) << "a box glyph (UTF-8)";
    EXPECT_EQ(cost.glyph_size(cost.cell_of(0xC4, 0x07)), 3);
}

}  // namespace
}  // namespace tap::test
