// Canvas mode's blocks through the editing loop: marking with Alt-B and
// Shift+arrows, copy, cut, erase, paste and move with the floating block,
// flips, fills and flood fills; the cells after each, the mark as shown, and
// F4 taking each back in one step.
#include <array>
#include <map>
#include <string_view>

#include "app/block.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

constexpr std::uint8_t Shift = mod::shift;

// UTF-8 text in CP437 glyphs as their bytes.
std::string cp437(std::string_view utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Char ch = utf8_at(utf8, i);
        out += static_cast<char>(unicode_to_cp437(ch.cp));
        i += ch.len;
    }
    return out;
}

class Blocks : public CanvasLoop {
public:
    void SetUp() override
    {
        CanvasLoop::SetUp();
        c = blank_canvas(12);
    }

    // Cells from (col, row) on: UTF-8 text in CP437 glyphs, in attr.
    void put(int col, int row, std::string_view utf8, int attr)
    {
        const std::string glyphs = cp437(utf8);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            c.textrow(row)[col + static_cast<int>(i)] = glyphs[i];
            c.attrrow(row)[col + static_cast<int>(i)] = static_cast<char>(attr);
        }
    }
    // n cells of canvas row `row` from col, as UTF-8.
    std::string cells(int col, int row, int n) { return cp437_to_utf8(std::string(c.textrow(row) + col, static_cast<size_t>(n))); }
    std::string attrs(int col, int row, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", attr(row, col + i));
            out += hex;
        }
        out.pop_back();
        return out;
    }

    void to(int col, int row) { keys.key(KeyName::home); right(col); down(row); }
    void alt(char ch) { keys.alt(ch); }
    void shift(KeyName n, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            keys.key(Key::named(n, Shift));
    }
    void glyph(const char* hex) { keys.fkey(2).type(hex); }    // the glyph ^L deposits
    void colour(const char* hex) { keys.fkey(5).type(hex); }   // the working colour

    // A 3 x 2 block at columns 2-4 of rows 1-2: "abc" over "def", coloured.
    void abc()
    {
        put(2, 1, "abc", 0x1E);
        put(2, 2, "def", 0x2A);
    }
};

// The document as it is, to compare with after an undo.
struct Cells {
    int rows;
    std::vector<char> text, attrs;
    bool operator==(const Cells&) const = default;
};
Cells cells_of(const Canvas& c) { return {c.rows, c.text, c.attrs}; }

TEST_F(Blocks, AltBTakesTwoCornersAndAltCCopiesForAltV)
{
    abc();
    to(4, 2);
    alt('b');
    keys.key(KeyName::up);
    keys.key(KeyName::left).key(KeyName::left);
    alt('b');
    alt('c');
    to(10, 5);
    alt('v');
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(2, 1, 3), "abc");  // the original stays
    EXPECT_EQ(cells(10, 5, 3), "abc");
    EXPECT_EQ(cells(10, 6, 3), "def");
    EXPECT_EQ(attrs(10, 5, 3), "1E 1E 1E");
    EXPECT_EQ(attrs(10, 6, 3), "2A 2A 2A");
    EXPECT_EQ(cells(9, 5, 5), " abc ");  // nothing around it
    EXPECT_EQ(cells(10, 7, 3), "   ");
    EXPECT_EQ(yp, 5);
    EXPECT_EQ(xp, 10);
}

TEST_F(Blocks, ShiftArrowsMarkFromTheCursorAndAltXCutsToBlanksInColourSeven)
{
    abc();
    to(2, 1);
    shift(KeyName::right, 2);
    shift(KeyName::down);
    alt('x');
    to(0, 8);
    alt('v');
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(2, 1, 3), "   ");
    EXPECT_EQ(cells(2, 2, 3), "   ");
    EXPECT_EQ(attrs(2, 1, 3), "07 07 07");
    EXPECT_EQ(attrs(2, 2, 3), "07 07 07");
    EXPECT_EQ(cells(0, 8, 3), "abc");
    EXPECT_EQ(cells(0, 9, 3), "def");
    EXPECT_EQ(attrs(0, 9, 3), "2A 2A 2A");
}

TEST_F(Blocks, AMarkTakenWithTheCursorAsItsSecondCornerServesAsItIs)
{
    abc();
    to(2, 1);
    alt('b');
    keys.key(KeyName::down).key(KeyName::right);  // the corner follows the cursor
    alt('e');                                     // erases the 2 x 2 cells
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(2, 1, 3), "  c");
    EXPECT_EQ(cells(2, 2, 3), "  f");
}

TEST_F(Blocks, TheMarkIsShownReversedWithoutChangingTheCellsAndEscDropsIt)
{
    abc();
    c.attrrow(1)[3] = 0x08;  // dark grey on black: reversed it would be black on black
    // Page cells (3, 2) and (4, 2): canvas row 1, columns 2 and 3; (5, 3) below.
    std::map<int, std::array<unsigned char, 3>> shown;
    keys.before_read = [&](int n) { shown[n] = {page_attr(3, 2), page_attr(4, 2), page_attr(5, 3)}; };
    alt('t');               // key 0: typing keeps the cells' colours
    to(2, 1);               // keys 1-4
    shift(KeyName::right);  // 5: marks columns 2-3 of row 1
    keys.type("Z");         // 6: typed into the marked row, the mark stays over it
    keys.esc();             // 7
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(shown[6], (std::array<unsigned char, 3>{0x61, 0x70, 0x2A}));  // blue on brown; black on grey
    EXPECT_EQ(shown[7], (std::array<unsigned char, 3>{0x61, 0x70, 0x2A}));
    EXPECT_EQ(shown[8], (std::array<unsigned char, 3>{0x1E, 0x08, 0x2A}));  // Esc: as they are
    EXPECT_EQ(attr(1, 2), 0x1E);
    EXPECT_EQ(attr(1, 3), 0x08);
    EXPECT_EQ(cells(2, 1, 3), "aZc");
}

TEST_F(Blocks, AltMMovesTheBlockAndEscPutsItBack)
{
    abc();
    to(2, 1);
    shift(KeyName::right, 2);
    shift(KeyName::down);
    alt('m');
    keys.key(KeyName::right).key(KeyName::down).key(KeyName::down);
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(2, 1, 4), "    ");
    EXPECT_EQ(attrs(2, 1, 1), "07");
    EXPECT_EQ(cells(3, 3, 3), "abc");
    EXPECT_EQ(cells(3, 4, 3), "def");
    EXPECT_EQ(attrs(3, 4, 3), "2A 2A 2A");

    SetUp();
    abc();
    const Cells before = cells_of(c);
    to(2, 1);
    shift(KeyName::right, 2);
    shift(KeyName::down);
    alt('m');
    keys.key(KeyName::right).key(KeyName::down);
    alt('h');
    keys.esc();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells_of(c), before);
}

TEST_F(Blocks, WhileFloatingAltVStampsACopyAndTheBlockFloatsOn)
{
    abc();
    to(2, 1);
    shift(KeyName::right, 2);
    alt('c');
    to(0, 5);
    alt('v');
    alt('v');
    keys.key(KeyName::right).key(KeyName::right).key(KeyName::right);
    alt('v');
    keys.key(KeyName::down);
    keys.esc();  // the last place: dropped
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(0, 5, 7), "abcabc ");
    EXPECT_EQ(cells(0, 6, 7), "       ");
}

TEST_F(Blocks, FlipsMirrorPlacesAndGlyphs)
{
    struct Flip {
        const char* name;
        char key;
        std::vector<std::string> before, after;
    };
    const Flip flips[] = {
        {"left-right", 'h', {"(ab]▌┌╗", "/ ├╞<{x"}, {"╔┐▐[ba)", "x}>╡┤ \\"}},
        {"top-bottom", 'j', {"▀┌╔┬abc", "^1╩└▄vw"}, {"^1╦┌▀vw", "▄└╚┴abc"}},
    };
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.name);
        SetUp();
        put(1, 1, f.before[0], 0x1E);
        put(1, 2, f.before[1], 0x4F);
        to(1, 1);
        alt('b');
        to(7, 2);
        alt('b');
        alt(f.key);
        EXPECT_EQ(run(), 0);
        const int n = static_cast<int>(cp437(f.after[0]).size());
        EXPECT_EQ(cells(1, 1, n), f.after[0]);
        EXPECT_EQ(cells(1, 2, n), f.after[1]);
        EXPECT_EQ(cells(0, 1, 1), " ");
        EXPECT_EQ(cells(8, 2, 1), " ");
        if (f.key == 'j') {
            EXPECT_EQ(attrs(1, 1, 1), "4F");  // the colours go with their cells
            EXPECT_EQ(attrs(1, 2, 1), "1E");
        }
    }
}

TEST_F(Blocks, AFloatingBlockFlipsBeforeItIsStamped)
{
    put(0, 0, "(▀", 0x1E);
    put(0, 1, "[▌", 0x2A);
    to(0, 0);
    shift(KeyName::right);
    shift(KeyName::down);
    alt('c');
    to(5, 4);
    alt('v');
    alt('h');
    alt('j');
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(5, 4, 2), "▐]");
    EXPECT_EQ(cells(5, 5, 2), "▄)");
    EXPECT_EQ(attrs(5, 4, 2), "2A 2A");
    EXPECT_EQ(cells(0, 0, 2), "(▀");  // the copy only
}

TEST_F(Blocks, TransparentBlankCellsLeaveWhatLiesUnderThem)
{
    // The block: "a b" over " c ": blanks on black, and one blank on blue.
    put(0, 0, "a b", 0x07);
    put(0, 1, " c ", 0x07);
    c.attrrow(1)[2] = 0x10;
    put(10, 5, "XYZ", 0x4E);
    put(10, 6, "UVW", 0x4E);
    to(0, 0);
    shift(KeyName::right, 2);
    shift(KeyName::down);
    alt('c');
    to(10, 5);
    alt('v');
    keys.type("t");
    keys.enter();
    to(20, 5);
    alt('v');
    keys.type("T").type("t");  // on and off again: opaque
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(10, 5, 3), "aYb");
    EXPECT_EQ(cells(10, 6, 3), "Uc ");
    EXPECT_EQ(attrs(10, 5, 3), "07 4E 07");
    EXPECT_EQ(attrs(10, 6, 3), "4E 07 10");  // a blank on blue covers
    EXPECT_EQ(cells(20, 5, 3), "a b");
    EXPECT_EQ(attrs(20, 5, 3), "07 07 07");
}

TEST_F(Blocks, TheFloatingBlockIsShownWhereItFloatsOverTheCells)
{
    put(0, 0, "a b", 0x1E);
    c.attrrow(0)[1] = 0x07;  // a blank on black
    put(10, 3, "xyz", 0x4E);
    to(0, 0);
    shift(KeyName::right, 2);
    alt('c');
    to(9, 3);
    alt('v');
    keys.key(KeyName::right);
    keys.type("t");
    std::string shown, said;
    unsigned char a = 0, y = 0;
    keys.before_read = [&](int) {
        if (keys.keys_left() == 2) {  // Enter, then End
            shown = page_text(11, 4, 4);
            a = page_attr(11, 4);
            y = page_attr(12, 4);
            said = page_text(24, 24, 5) + "|" + page_text(43, 24, 24);
        }
    };
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(shown, "ayb ");
    EXPECT_EQ(a, 0x1E);
    EXPECT_EQ(y, 0x4E);
    EXPECT_EQ(said, "<flt>|of 12   3x1 see-thru    ");
    EXPECT_EQ(cells(10, 3, 4), "ayb ");
}

TEST_F(Blocks, AltVWithNothingCopiedAndCommandsWithoutAMarkBeep)
{
    alt('v');
    alt('c');
    alt('x');
    alt('e');
    alt('h');
    alt('j');
    alt('m');
    EXPECT_EQ(run(), 7);
}

TEST_F(Blocks, FillAsksWhatToFillOnRow25)
{
    struct Choice {
        const char* answer;
        const char* glyphs;
        const char* colours;
    };
    // The mark over "ab" in 1E and "cd" in 2A; working colour 4C, glyph ▒.
    const Choice choices[] = {
        {"g", "▒▒▒▒", "1E 1E 2A 2A"},
        {"F", "abcd", "1C 1C 2C 2C"},
        {"b", "abcd", "4E 4E 4A 4A"},
        {"A", "▒▒▒▒", "4C 4C 4C 4C"},
        {"\x1b", "abcd", "1E 1E 2A 2A"},
    };
    for (const Choice& ch : choices) {
        SCOPED_TRACE(ch.answer);
        SetUp();
        put(1, 1, "ab", 0x1E);
        put(3, 1, "cd", 0x2A);
        put(5, 1, "e", 0x2A);
        glyph("b1");
        colour("4C");
        std::string asked, row25_after;
        keys.before_read = [&](int) {
            if (keys.keys_left() == 2)
                asked = page_row(25);
            if (keys.keys_left() == 1)
                row25_after = page_row(25);
        };
        to(1, 1);
        shift(KeyName::right, 3);
        alt('f');
        keys.type(ch.answer);
        const std::string row25_before = page_row(25);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(cells(1, 1, 4), ch.glyphs);
        EXPECT_EQ(attrs(1, 1, 4), ch.colours);
        EXPECT_EQ(cells(5, 1, 1), "e");  // past the mark
        EXPECT_EQ(asked.substr(0, 23), " Fill with: G the glyph");
        EXPECT_NE(row25_after, asked);  // row 25 as it was
    }
}

TEST_F(Blocks, FillTakesNoOtherAnswerAndNoGlyphBeforeOneIsDeposited)
{
    put(1, 1, "ab", 0x1E);
    to(1, 1);
    shift(KeyName::right);
    alt('f');
    keys.type("qg");  // q: asked again; G with no glyph yet: nothing
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(cells(1, 1, 2), "ab");
    EXPECT_EQ(attrs(1, 1, 2), "1E 1E");
}

// Without a mark Alt-F floods: the cells reached through sides (not corners)
// with the start's glyph and colour.
TEST_F(Blocks, FloodFillStopsAtOtherGlyphsOtherColoursAndCorners)
{
    put(0, 0, "xxxx#.", 0x07);
    put(0, 1, "x##x#.", 0x07);
    put(0, 2, "xx#xx#", 0x07);
    put(0, 3, "###x#x", 0x07);
    c.attrrow(0)[1] = 0x17;  // same glyph, another colour
    colour("4C");
    glyph("2a");  // '*'
    to(0, 0);
    alt('f');
    keys.type("a");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(cells(0, 0, 6), "*xxx#.");
    EXPECT_EQ(cells(0, 1, 6), "*##x#.");
    EXPECT_EQ(cells(0, 2, 6), "**#xx#");
    EXPECT_EQ(cells(0, 3, 6), "###x#x");  // (5, 3) touches only by a corner
    EXPECT_EQ(attrs(0, 2, 2), "4C 4C");
    EXPECT_EQ(attrs(1, 0, 1), "17");
}

TEST_F(Blocks, FloodFillRecoloursARegionAcrossTheCanvas)
{
    for (int r = 0; r < 12; ++r)
        put(0, r, std::string(80, ' '), 0x10);
    put(5, 5, "ab", 0x4E);
    colour("02");
    to(0, 0);
    alt('f');
    keys.type("b");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(attrs(0, 0, 1), "00");
    EXPECT_EQ(attrs(79, 11, 1), "00");
    EXPECT_EQ(attrs(4, 5, 4), "00 4E 4E 00");
}

// F4 right after each command gives back the canvas as it was before it.
TEST_F(Blocks, EachCommandIsOneUndoStep)
{
    struct Step {
        const char* name;
        std::function<void(Blocks&)> keys;
    };
    const auto mark = [](Blocks& t) {
        t.to(2, 1);
        t.shift(KeyName::right, 2);
        t.shift(KeyName::down);
    };
    const Step steps[] = {
        {"cut", [&](Blocks& t) { mark(t); t.alt('x'); }},
        {"erase", [&](Blocks& t) { mark(t); t.alt('e'); }},
        {"flip", [&](Blocks& t) { mark(t); t.alt('h'); }},
        {"flip top-bottom", [&](Blocks& t) { mark(t); t.alt('j'); }},
        {"fill", [&](Blocks& t) { mark(t); t.colour("4C"); t.alt('f'); t.keys.type("f"); }},
        {"flood fill", [&](Blocks& t) { t.colour("4C"); t.to(0, 0); t.alt('f'); t.keys.type("b"); }},
        {"move", [&](Blocks& t) { mark(t); t.alt('m'); t.keys.key(KeyName::down).key(KeyName::down); t.keys.enter(); }},
        {"paste", [&](Blocks& t) { mark(t); t.alt('c'); t.to(30, 8); t.alt('v'); t.keys.enter(); }},
        {"paste past the last row",
         [&](Blocks& t) { mark(t); t.alt('c'); t.to(30, 11); t.alt('v'); t.keys.enter(); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SetUp();
        abc();
        const Cells before = cells_of(c);
        std::optional<Cells> changed;
        s.keys(*this);
        keys.before_read = [&](int) {
            if (keys.keys_left() == 2)  // F4, then End
                changed = cells_of(c);
        };
        keys.fkey(4);
        EXPECT_EQ(run(), 0);
        ASSERT_TRUE(changed);
        EXPECT_NE(*changed, before) << "the command changed nothing";
        EXPECT_EQ(cells_of(c), before);
    }
}

// A 600-row canvas: a block taller than the view, marked with keys and
// taken views away, opaque and transparent; each paste undone in one step.
TEST_F(Blocks, BlocksTallerThanTheViewGoAcrossViewsOnA600RowCanvas)
{
    labelled(600);
    to(0, 10);
    alt('b');
    for (int i = 0; i < 2; ++i)
        keys.key(KeyName::pgdn);  // rows 10 to 54: past the view
    right(4);
    alt('b');
    alt('c');
    keys.key(KeyName::pgdn).key(KeyName::pgdn).key(KeyName::pgdn).key(KeyName::pgdn).key(KeyName::pgdn);
    keys.key(KeyName::pgdn).key(KeyName::pgdn).key(KeyName::pgdn).key(KeyName::pgdn).key(KeyName::pgdn);
    alt('v');  // floats at row 274
    keys.key(KeyName::pgdn);
    keys.enter();
    int top_at_stamp = -1;
    keys.before_read = [&](int) {
        if (keys.keys_left() == 1)
            top_at_stamp = toprow();
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(c.rows, 600);
    // Rows 10-54, columns 0-4, now also at rows 296-340, columns 4-8.
    for (int r = 0; r < 45; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(text(296 + r), label(296 + r).substr(0, 4) + label(10 + r).substr(0, 5) + label(296 + r).substr(9));
        ASSERT_EQ(attr(296 + r, 4), attr(10 + r, 0));
        ASSERT_EQ(attr(296 + r, 3), attr(296 + r, 0));
        ASSERT_EQ(text(10 + r), label(10 + r));
    }
    EXPECT_EQ(text(295), label(295));
    EXPECT_EQ(text(341), label(341));
    EXPECT_EQ(yp, 296);
    EXPECT_LE(top_at_stamp, 296);  // the view went with the block
    EXPECT_GT(top_at_stamp + 22, 296);
}

// Every block command on a 600-row canvas, over a block of 61 rows (more
// than the view) taken and put down views apart: the cells after it, and F4
// giving the canvas back as it was in one step.
TEST_F(Blocks, EveryCommandAcrossViewsOnA600RowCanvasIsUndoneInOneStep)
{
    // The block: rows 100-160, columns 2-6; column 4 of it blank on black.
    const auto canvas = [](Blocks& t) {
        t.labelled(600);
        for (int r = 100; r <= 160; ++r) {
            t.c.textrow(r)[4] = ' ';
            t.c.attrrow(r)[4] = 0x07;
        }
    };
    const auto mark = [](Blocks& t) {
        t.to(2, 100);
        t.alt('b');
        for (int i = 0; i < 60; ++i)
            t.keys.key(KeyName::down);
        t.right(4);
        t.alt('b');
    };
    // Row 400, column 2: many views down; a floating block from row 100 there.
    const auto far = [](Blocks& t) { t.to(2, 400); };
    const auto float_far = [](Blocks& t) {
        for (int i = 0; i < 300; ++i)
            t.keys.key(KeyName::down);
    };
    // What the block's cells were: row r of it, column c of it.
    const auto was = [](int r, int col) { return col == 2 ? ' ' : label(100 + r)[static_cast<size_t>(2 + col)]; };
    struct Op {
        const char* name;
        std::function<void(Blocks&)> keys;
        std::function<void(Blocks&)> check;
    };
    const Op ops[] = {
        {"copy and paste",
         [&](Blocks& t) { mark(t); t.alt('c'); far(t); t.alt('v'); t.keys.enter(); },
         [&](Blocks& t) {
             for (int r = 0; r <= 60; ++r)
                 for (int col = 0; col < 5; ++col)
                     ASSERT_EQ(t.ch(400 + r, 2 + col), was(r, col)) << r << ", " << col;
             EXPECT_EQ(t.text(100), t.label(100).substr(0, 4) + " " + t.label(100).substr(5));
         }},
        {"a transparent paste",
         [&](Blocks& t) { mark(t); t.alt('c'); far(t); t.alt('v'); t.keys.type("t"); t.keys.enter(); },
         [&](Blocks& t) {
             for (int r = 0; r <= 60; ++r) {
                 ASSERT_EQ(t.ch(400 + r, 4), t.label(400 + r)[4]) << r;  // the blank showed through
                 ASSERT_EQ(t.ch(400 + r, 3), was(r, 1)) << r;
             }
         }},
        {"cut",
         [&](Blocks& t) { mark(t); t.alt('x'); },
         [&](Blocks& t) {
             EXPECT_EQ(t.text(100).substr(2, 5), "     ");
             EXPECT_EQ(t.text(160).substr(2, 5), "     ");
             EXPECT_EQ(t.attr(130, 6), 0x07);
         }},
        {"move",
         [&](Blocks& t) { mark(t); t.alt('m'); float_far(t); t.keys.enter(); },
         [&](Blocks& t) {
             EXPECT_EQ(t.text(100).substr(2, 5), "     ");
             EXPECT_EQ(t.attr(160, 6), 0x07);
             for (int r = 0; r <= 60; ++r)
                 ASSERT_EQ(t.ch(400 + r, 6), was(r, 4)) << r;
         }},
        {"flip top-bottom",
         [&](Blocks& t) { mark(t); t.alt('j'); },
         [&](Blocks& t) {
             EXPECT_EQ(t.ch(100, 2), was(60, 0));
             EXPECT_EQ(t.ch(160, 6), was(0, 4));
             EXPECT_EQ(t.attr(100, 2), t.attr(160, 0));
         }},
        {"flip left-right",
         [&](Blocks& t) { mark(t); t.alt('h'); },
         [&](Blocks& t) {
             EXPECT_EQ(t.ch(130, 2), was(30, 4));
             EXPECT_EQ(t.ch(130, 6), was(30, 0));
         }},
        {"fill the background",
         [&](Blocks& t) { mark(t); t.colour("4C"); t.alt('f'); t.keys.type("b"); },
         [&](Blocks& t) {
             EXPECT_EQ(t.attr(100, 2) >> 4, 4);
             EXPECT_EQ(t.attr(160, 6) >> 4, 4);
             EXPECT_EQ(t.attr(161, 2), t.attr(161, 0));
         }},
        {"a block marked with the mouse past the view's edge",
         [&](Blocks& t) {
             t.to(0, 100);  // row 100 at the view's top
             for (int i = 0; i < 21; ++i)
                 t.keys.key(KeyName::down);
             t.keys.mouse(MouseButton::right, MouseAction::press, 3, 1);  // row 100, column 2
             for (int i = 0; i < 39; ++i)
                 t.keys.mouse(MouseButton::right, MouseAction::drag, 7, 23);  // below the view: it scrolls
             t.keys.mouse(MouseButton::right, MouseAction::release, 7, 23);
             t.alt('c');
             far(t);
             t.alt('v');
             t.keys.enter();
         },
         [&](Blocks& t) {
             for (int r = 0; r <= 60; ++r)
                 for (int col = 0; col < 5; ++col)
                     ASSERT_EQ(t.ch(400 + r, 2 + col), was(r, col)) << r << ", " << col;
             EXPECT_EQ(t.ch(461, 2), t.label(461)[2]);  // 61 rows, no more
             EXPECT_EQ(t.ch(400, 7), t.label(400)[7]);  // 5 columns
         }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        SetUp();
        canvas(*this);
        const Cells before = cells_of(c);
        op.keys(*this);
        std::optional<Cells> changed;
        keys.before_read = [&](int) {
            if (keys.keys_left() == 2)  // F4, then End
                changed = cells_of(c);
        };
        keys.fkey(4);
        EXPECT_EQ(run(), 0);
        ASSERT_TRUE(changed);
        Cells undone = cells_of(c);
        c.text = changed->text;
        c.attrs = changed->attrs;
        c.rows = changed->rows;
        op.check(*this);
        EXPECT_EQ(undone, before);
    }
}

// Through the undo history: each tool's change is one step, so F4 walks back
// through a mixed run of them one at a time, and Alt-R forward again.
TEST_F(Blocks, F4AndAltRGoThroughTheToolsStepsOneAtATime)
{
    abc();
    std::vector<size_t> ends;  // the read index right after each step's keys
    const auto done = [&] { ends.push_back(keys.keys_left()); };
    done();  // the canvas as loaded
    to(2, 1);
    shift(KeyName::right, 2);
    alt('x');  // cut
    done();
    to(20, 5);
    alt('v');
    keys.enter();  // paste
    done();
    glyph("db");   // (not a change)
    keys.mouse(MouseButton::left, MouseAction::press, 1, 9);
    keys.mouse(MouseButton::left, MouseAction::drag, 30, 9);
    keys.mouse(MouseButton::left, MouseAction::release, 30, 9);  // a drawn line
    done();
    to(20, 5);
    shift(KeyName::right, 2);
    alt('m');
    keys.key(KeyName::down).key(KeyName::down);
    keys.enter();  // a move
    done();
    alt('h');  // a flip of the mark (none: beeps), then the brush
    alt('d');
    keys.type(" ");
    alt('d');
    done();
    const size_t steps = ends.size() - 1;
    std::map<size_t, Cells> seen;  // read index: the canvas then
    keys.before_read = [&](int n) { seen[static_cast<size_t>(n)] = cells_of(c); };
    for (size_t i = 0; i < steps; ++i)
        keys.fkey(4);
    for (size_t i = 0; i < steps; ++i)
        keys.alt('r');
    const size_t total = keys.keys_left();
    EXPECT_EQ(run(), 1);  // the flip without a mark
    std::vector<Cells> after_step;
    for (const size_t end : ends)
        after_step.push_back(seen.at(end));
    for (size_t i = 0; i + 1 < after_step.size(); ++i)
        EXPECT_NE(after_step[i], after_step[i + 1]) << "step " << i + 1 << " changed nothing";
    for (size_t j = 1; j <= steps; ++j) {
        EXPECT_EQ(seen.at(ends.back() + j), after_step[steps - j]) << "after F4 number " << j;
        EXPECT_EQ(seen.at(ends.back() + steps + j), after_step[j]) << "after Alt-R number " << j;
    }
    EXPECT_EQ(seen.size(), total + 1);  // every key read, End too
}

}  // namespace
}  // namespace tap::test
