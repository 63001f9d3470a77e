// The ANSI driver: bytes in, cells and attributes of the page out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ansidriver.h"
#include "platform/console.h"
#include "platform/textpage.h"
#include "tests/support/page.h"

namespace tap {
namespace {

using test::page_attr;
using test::page_text;

// Text expected from (x, y) on, each of its cells in attr (-1: not checked).
struct Cells {
    // Column first, then row, both counted from 1. ESC[4;9f names them the other way round, so its
    // X is expected as {9, 4, "X"}.
    int x, y;
    std::string text;
    // One attribute byte for the whole text: background in the high half, foreground in the low
    // half. 0x1E is background 1, foreground 14.
    int attr;
};

// One input and what it must leave behind. The cells may be left empty where only the cursor
// matters, as for ESC[99999H.
struct Case {
    const char* name;
    std::string input;
    std::vector<Cells> cells;
    int cx, cy;  // cursor afterwards
};

// Joins n copies of s; an n of 0 or less gives an empty string.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A page of blanks in 0x07, the cursor home, the driver fresh.
void fresh_console()
{
    test::clear_page();
    // Set ahead of the clear, since the cases expect 0x07 both on cells nothing was written to and
    // on text written without any colour sequence.
    con::state().attr = 0x07;
    con::clrscr();
    // The driver is shared by all tests on the console, so what one case leaves in it must go
    // before the next: a half-read sequence would swallow the first bytes, and the colour and
    // scroll counts would run on.
    con::stdout_driver().reset();
}

// Goes into the failure message only. EXPECT_EQ evaluates what is streamed to it on failure, so a
// passing check does not build the page dump.
std::string describe(const Case& c) { return std::string(c.name) + "\n" + test::page_dump(); }

// Runs one case from a fresh console, so the order of the cases in a table does not matter. The
// checks are EXPECT, not ASSERT: a wrong cell still lets the remaining cells and the cursor be
// reported.
void check(const Case& c)
{
    fresh_console();
    con::stdout_write(c.input);
    for (const auto& cell : c.cells) {
        // The length comes from the std::string, so trailing blanks and NUL bytes in the expected
        // text are compared too. "X " therefore also proves that the cell after the X is blank.
        EXPECT_EQ(page_text(cell.x, cell.y, static_cast<int>(cell.text.size())), cell.text)
            << "at " << cell.x << "," << cell.y << " in " << describe(c);
        if (cell.attr < 0)
            continue;
        for (int i = 0; i < static_cast<int>(cell.text.size()); ++i)
            EXPECT_EQ(page_attr(cell.x + i, cell.y), cell.attr)
                << "attribute at " << cell.x + i << "," << cell.y << " in " << c.name;
    }
    EXPECT_EQ(con::wherex(), c.cx) << c.name;
    EXPECT_EQ(con::wherey(), c.cy) << c.name;
}

// Kept apart from the text that follows because a hex escape takes in every hex digit after it:
// "\x1bcAB" would be read as one number, while E + "cAB" is ESC, c, A, B.
const std::string E = "\x1b";

TEST(AnsiDriver, SelectGraphicRendition)
{
    // ANSI and PC number the colours differently: 33 is PC 6 and 44 is PC 1. With bold adding 8,
    // 1;33;44 gives 0x1E. Reverse swaps only the three colour bits and leaves intensity in place:
    // 0x69 is foreground 1 with intensity on background 6, and reversed it is 0x1E. The
    // 40-parameter case starts with 1 and 44, so a sequence applied up to its limit instead of
    // dropped would show as a changed attribute.
    const Case cases[] = {
        {"plain text in the console attribute", "Hi", {{1, 1, "Hi", 0x07}}, 3, 1},
        {"the writer's sequence", E + "[1;33;44mHi", {{1, 1, "Hi", 0x1E}}, 3, 1},
        {"black on black and back", E + "[0;30;40mA" + E + "[0;37;40mB", {{1, 1, "A", 0x00}, {2, 1, "B", 0x07}}, 3, 1},
        {"ESC[m is a reset", E + "[1;31mA" + E + "[mB", {{1, 1, "A", 0x0C}, {2, 1, "B", 0x07}}, 3, 1},
        {"22 ends bold, 25 ends blink", E + "[1;5;32mA" + E + "[22mB" + E + "[25mC",
         {{1, 1, "A", 0x8A}, {2, 1, "B", 0x82}, {3, 1, "C", 0x02}}, 4, 1},
        {"one parameter per sequence", E + "[1m" + E + "[36m" + E + "[41mA", {{1, 1, "A", 0x4B}}, 2, 1},
        {"7 swaps foreground and background, 27 swaps back",
         E + "[0;1;34;43mA" + E + "[7mB" + E + "[27mC",
         {{1, 1, "A", 0x69}, {2, 1, "B", 0x1E}, {3, 1, "C", 0x69}}, 4, 1},
        {"colours set while reversed", E + "[7;31;42mA", {{1, 1, "A", 0x42}}, 2, 1},
        {"8 hides the text in its background", E + "[0;1;31;44;8mA", {{1, 1, "A", 0x11}}, 2, 1},
        {"0 ends reverse and conceal", E + "[7;8m" + E + "[0mA", {{1, 1, "A", 0x07}}, 2, 1},
        {"39 and 49 restore the default colours", E + "[1;31;42m" + E + "[39mA" + E + "[49mB",
         {{1, 1, "A", 0x2F}, {2, 1, "B", 0x0F}}, 3, 1},
        {"unknown parameters are ignored", E + "[4;3;31;99mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"38;5;n takes its arguments", E + "[38;5;1;44mA", {{1, 1, "A", 0x14}}, 2, 1},
        {"48;2;r;g;b takes its arguments", E + "[48;2;5;1;7;31mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"38 with ':' sub-parameters keeps the next parameter", E + "[38:5:1;5mA", {{1, 1, "A", 0x84}}, 2, 1},
        {"17 parameters: the 17th is ignored", E + "[" + repeat("0;", 15) + "31;44mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"40 parameters run past 64 bytes: dropped, text follows",
         E + "[1;" + repeat("44;", 15) + repeat("32;", 23) + "32mAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"20-digit values are clamped", E + "[12345678901234567890;31mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"PabloDraw 24-bit colour is ignored", E + "[1;31m" + E + "[1;255;0;0tAB", {{1, 1, "AB", 0x0C}}, 3, 1},
    };
    for (const auto& c : cases)
        check(c);
}

// Every bright colour of later terminals: 90-97 is the foreground with
// intensity, 100-107 the background with the blink bit.
// 256-colour and RGB colours become the nearest VGA colour: a foreground of
// the 16, a background of the 8 (the console has no iCE colours).
TEST(AnsiDriver, ExtendedColoursTakeTheNearestVgaColour)
{
    // Nearest is measured against the VGA palette. 255,0,0 differs from red 170,0,0 by 85 in one
    // component, but from bright red 255,85,85 by 85 in two, so 196 becomes 4. Index 244 is grey
    // 128, 42 away from light grey 170 and 43 from dark grey 85, so it becomes 7. Bad values must
    // still use up their arguments: after 38;5;300 the 44 is applied as a background and gives
    // 0x17.
    const Case cases[] = {
        {"38;5;1 is the ANSI red, PC colour 4", E + "[38;5;1mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"38;5;9 is the bright red", E + "[38;5;9mA", {{1, 1, "A", 0x0C}}, 2, 1},
        {"the colour decides the intensity", E + "[1;38;5;1mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"cube red 255,0,0 is nearer VGA red than bright red", E + "[38;5;196mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"grey ramp 128 is light grey", E + "[38;5;244mA", {{1, 1, "A", 0x07}}, 2, 1},
        {"RGB yellow", E + "[38;2;250;250;90mA", {{1, 1, "A", 0x0E}}, 2, 1},
        {"RGB background blue", E + "[48;2;0;0;200mA", {{1, 1, "A", 0x17}}, 2, 1},
        {"a bright background is one of the 8 without iCE colours", E + "[48;5;15mA", {{1, 1, "A", 0x77}}, 2, 1},
        {"blink stays", E + "[5;38;5;4mA", {{1, 1, "A", 0x81}}, 2, 1},
        {"both in one sequence", E + "[38;5;226;48;2;170;0;0mA", {{1, 1, "A", 0x4E}}, 2, 1},
        {"an index past 255 is ignored, its arguments too", E + "[38;5;300;44mA", {{1, 1, "A", 0x17}}, 2, 1},
        {"a value past 255 is ignored", E + "[38;2;300;0;0;44mA", {{1, 1, "A", 0x17}}, 2, 1},
        {"arguments cut short change nothing", E + "[31m" + E + "[38;5mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"38:5:n", E + "[38:5:196mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"38:2::r:g:b, the colour space id empty", E + "[38:2::250:250:90mA", {{1, 1, "A", 0x0E}}, 2, 1},
        {"48:2:r:g:b", E + "[48:2:0:0:200mA", {{1, 1, "A", 0x17}}, 2, 1},
        {"48:2:id:r:g:b", E + "[48:2:0:0:0:200mA", {{1, 1, "A", 0x17}}, 2, 1},
        {"':' arguments cut short change nothing", E + "[31m" + E + "[38:5mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"other ':' forms change nothing", E + "[31m" + E + "[38:3:1:2:3mA", {{1, 1, "A", 0x04}}, 2, 1},
    };
    for (const auto& c : cases)
        check(c);
}

// Different colours mapped since the last reset, a 256-colour index counted
// as the RGB colour it stands for.
TEST(AnsiDriver, CountsTheColoursItMapped)
{
    fresh_console();
    // 196 and 255,0,0 are the same colour and count once, 48;5;1 is the second, the repeated 196
    // adds nothing, and the plain 31 is not a mapped colour. That makes 2.
    con::stdout_write(E + "[38;5;196mA" + E + "[38;2;255;0;0mB" + E + "[48;5;1mC" + E + "[38;5;196mD" + E + "[31mE");
    EXPECT_EQ(con::stdout_driver().mapped_colours(), 2);
    con::stdout_driver().reset();
    EXPECT_EQ(con::stdout_driver().mapped_colours(), 0);
}

// As ANSI art viewers draw: TAB to the next multiple of 8 columns without
// drawing, conceal ignored; with iCE colours a background of the 16.
TEST(AnsiDriver, ViewerRules)
{
    // Each case has its own rules, and empty braces stand for the console's. Tab stops are columns
    // 1, 9, 17 and so on: from column 3 the cursor goes to 9, and from 9, already a stop, to 17.
    // For iCE, index 12 is PC colour 9: its low bits give background 1, its high bit goes to the
    // blink bit, and with foreground 7 the attribute is 0x97.
    const struct {
        const char* name;
        ansi::Rules rules;
        std::string input;
        std::string row;     // row 1, 20 columns
        int attr_col, attr;  // an attribute to check
        int cx;
    } cases[] = {
        {"TAB from column 1", {.viewer = true}, "\tA", "        A           ", 9, 0x07, 10},
        {"TAB from column 3", {.viewer = true}, "ab\tA", "ab      A           ", 9, 0x07, 10},
        {"TAB on a stop moves a whole stop", {.viewer = true}, "12345678\tA", "12345678        A   ", 17, 0x07, 18},
        {"TAB does not paint", {.viewer = true}, "\x1b[44ma\tb", "a       b           ", 2, 0x07, 10},
        {"the console draws TAB as a glyph", {}, "a\tb", "a\tb                 ", 2, 0x07, 4},
        {"conceal is ignored", {.viewer = true}, "\x1b[1;31;44;8mA", "A                   ", 1, 0x1C, 2},
        {"iCE: a bright background sets the blink bit", {.viewer = true, .ice = true}, "\x1b[48;5;12mA",
         "A                   ", 1, 0x97, 2},
        {"iCE: a dark one clears it", {.viewer = true, .ice = true}, "\x1b[5m\x1b[48;2;0;0;170mA",
         "A                   ", 1, 0x17, 2},
    };
    for (const auto& k : cases) {
        vscreen page{};
        // The page starts as zero bytes, not spaces. It is filled with blanks here because the
        // expected rows hold spaces in the columns a TAB skips, and the case that must not paint
        // expects 0x07 there.
        blank_cells(page.data(), page_cols * page_rows, 0x07);
        ansi::PageSurface surface(page);
        // The driver works on this object itself, not on a copy: the cursor is read back from st
        // after the write. Page and state therefore have to outlive the driver.
        con::State st{1, 1, 0x07};
        ansi::Driver driver(surface, st);
        driver.set_rules(k.rules);
        driver.write(k.input);
        std::string row;
        for (int x = 1; x <= 20; ++x)
            row.push_back(static_cast<char>(page[cell_offset(x, 1)]));
        EXPECT_EQ(row, k.row) << k.name;
        // A cell is two bytes, the character and then its attribute, hence the + 1.
        EXPECT_EQ(page[cell_offset(k.attr_col, 1) + 1], k.attr) << k.name;
        EXPECT_EQ(st.x, k.cx) << k.name;
    }
    // Past the last stop the cursor stops at column 80.
    vscreen page{};
    // This page is left as zero bytes, since only the cell that receives the Z is looked at.
    ansi::PageSurface surface(page);
    con::State st{75, 1, 0x07};
    ansi::Driver driver(surface, st);
    driver.set_rules({.viewer = true});
    // The next stop after column 75 would be 81, one past the row, so the cursor is held at 80 and
    // does not wrap.
    driver.write("\t");
    EXPECT_EQ(st.x, 80);
    // A TAB at column 80 stays there. The Z is then drawn in the last column, and it is the glyph,
    // not the TAB, that moves the cursor to row 2.
    driver.write("\tZ");
    EXPECT_EQ(page[cell_offset(80, 1)], 'Z');
    EXPECT_EQ(st.y, 2);
}

TEST(AnsiDriver, BrightColours)
{
    // ANSI colour order to PC colour numbers.
    constexpr int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // For n = 1, red, the PC colour is 4: 91 gives 0x0C on black, 101 gives 0xC7 behind the
    // default foreground 7, and both together give 0xCC. The shift binds tighter than the |, so
    // pc[n] << 4 is the background half.
    for (int n = 0; n < 8; ++n) {
        const std::string fg = std::to_string(90 + n), bg = std::to_string(100 + n);
        const Case cases[] = {
            {"bright foreground", E + "[" + fg + "mA", {{1, 1, "A", 0x08 | pc[n]}}, 2, 1},
            {"bright background", E + "[" + bg + "mA", {{1, 1, "A", 0x87 | pc[n] << 4}}, 2, 1},
            {"both, after a reset", E + "[0;" + fg + ";" + bg + "mA", {{1, 1, "A", 0x88 | pc[n] | pc[n] << 4}}, 2, 1},
        };
        for (const auto& c : cases)
            check(c);
    }
    // The brightness of 91 and 104 is the same bold and blink that 1 and 5 set, which is why 22
    // and 25 remove it: 0x9C loses 0x08 to become 0x94, then 0x80 to become 0x14. It also stays
    // when a plain colour follows, so 92 then 34 is 0x09.
    const Case cases[] = {
        {"22 and 25 take the brightness back", E + "[91;104mA" + E + "[22mB" + E + "[25mC",
         {{1, 1, "A", 0x9C}, {2, 1, "B", 0x94}, {3, 1, "C", 0x14}}, 4, 1},
        {"a plain colour after a bright one keeps the intensity", E + "[92m" + E + "[34mA", {{1, 1, "A", 0x09}}, 2, 1},
        {"a plain background keeps the blink bit", E + "[101m" + E + "[42mA", {{1, 1, "A", 0xA7}}, 2, 1},
        {"reversed: the colours swap, the bits stay", E + "[93;44;7mA", {{1, 1, "A", 0x69}}, 2, 1},
        {"88, 89, 98, 99, 108 are not colours", E + "[31;88;89;98;99;108mA", {{1, 1, "A", 0x04}}, 2, 1},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(AnsiDriver, CursorMoves)
{
    // The expected cursor is one column past the X, which marks where the move ended. In the D
    // case "abc" leaves column 4, 2D goes to 2 where X replaces b, and 9D from column 3 stops at
    // 1. The case of u without s runs right after one that saved a position, so it also relies on
    // fresh_console() making the driver forget that position.
    const Case cases[] = {
        {"A up", E + "[5;5H" + E + "[AX", {{5, 4, "X", -1}}, 6, 4},
        {"A stops at row 1", E + "[2;3H" + E + "[10AX", {{3, 1, "X", -1}}, 4, 1},
        {"B down by 3", E + "[3BX", {{1, 4, "X", -1}}, 2, 4},
        {"B stops at row 25", E + "[30BX", {{1, 25, "X", -1}}, 2, 25},
        {"C right by default 1", "a" + E + "[CX", {{1, 1, "a X", -1}}, 4, 1},
        {"ESC[80C at column 75 stops at 80", E + "[1;75H" + E + "[80CX", {{80, 1, "X", -1}}, 1, 2},
        {"a 20-digit C stops at 80", E + "[99999999999999999999C", {}, 80, 1},
        {"D left, stopping at column 1", "abc" + E + "[2DX" + E + "[9DY", {{1, 1, "YXc", -1}}, 2, 1},
        {"ESC[0;0H homes the cursor", "abc" + E + "[0;0HX", {{1, 1, "Xbc", -1}}, 2, 1},
        {"ESC[H homes the cursor", E + "[5;5H" + E + "[HX", {{1, 1, "X", -1}}, 2, 1},
        {"H with the row omitted", E + "[;7HX", {{7, 1, "X", -1}}, 8, 1},
        {"H with the column omitted", E + "[3HX", {{1, 3, "X", -1}}, 2, 3},
        {"f is H", E + "[4;9fX", {{9, 4, "X", -1}}, 10, 4},
        {"ESC[99999H clamps to row 25", E + "[99999H", {}, 1, 25},
        {"ESC[99999;99999H clamps to the corner", E + "[99999;99999H", {}, 80, 25},
        {"s and u save and restore", E + "[3;4H" + E + "[s" + E + "[10;10H" + E + "[uX", {{4, 3, "X", -1}}, 5, 3},
        {"u without s goes home", E + "[10;10H" + E + "[uX", {{1, 1, "X", -1}}, 2, 1},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(AnsiDriver, Erasing)
{
    // Blanks made by erasing carry the current attribute, so the 2J case checks the far corner as
    // well as the cell beside the X. K from column 3 covers 78 cells, 3 to 80; the cell at the
    // start of row 2 is checked to show that it stops at the row's end.
    const Case cases[] = {
        {"2J clears in the current attribute and homes", "abc" + E + "[1;31;44m" + E + "[2JX",
         {{1, 1, "X ", 0x1C}, {80, 25, " ", 0x1C}}, 2, 1},
        {"any J clears the page", E + "[5;5Habc" + E + "[J", {{1, 1, "      ", 0x07}, {5, 5, "   ", 0x07}}, 1, 1},
        {"K blanks to the end of the row, cursor stays", "abcdef" + E + "[1;3H" + E + "[44m" + E + "[K",
         {{1, 1, "ab", 0x07}, {3, 1, std::string(78, ' '), 0x17}, {1, 2, " ", 0x07}}, 3, 1},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(AnsiDriver, WrapLineEndsAndScroll)
{
    // 25 rows, each with a line end. The last one falls on row 25 and scrolls once, leaving row2
    // on top and row 25 empty.
    std::string rows;
    for (int r = 1; r <= 25; ++r)
        rows += "row" + std::to_string(r) + "\r\n";
    // The wrap happens as column 80 is filled, not when the next glyph arrives, so a glyph at
    // 80,25 scrolls at once and is found on row 24. "row2 " is given with its blank to tell it
    // from row20 to row25. In that case 44 comes after the scroll, so only the X is 0x17 and the
    // cell beside it stays 0x07.
    const Case cases[] = {
        {"wrap after column 80 at once", std::string(80, 'a'), {{80, 1, "a", -1}}, 1, 2},
        {"the 81st character starts row 2", std::string(80, 'a') + "b", {{1, 2, "b", -1}}, 2, 2},
        {"LF goes to column 1 of the next row", "ab\ncd", {{1, 2, "cd", -1}}, 3, 2},
        {"CR goes to column 1", "ab\rX", {{1, 1, "Xb", -1}}, 2, 1},
        {"CR LF", "ab\r\ncd", {{1, 2, "cd", -1}}, 3, 2},
        {"a line end on row 25 scrolls", rows + E + "[44mX",
         {{1, 1, "row2 ", -1}, {1, 24, "row25", -1}, {1, 25, "X", 0x17}, {2, 25, " ", 0x07}}, 2, 25},
        {"the row scrolled in is blank in the current attribute", E + "[25;1H" + E + "[41m\n",
         {{1, 25, std::string(80, ' '), 0x47}}, 1, 25},
        {"a glyph in the last cell scrolls", E + "[25;80HZ", {{80, 24, "Z", -1}}, 1, 25},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(AnsiDriver, ControlBytesAreGlyphs)
{
    // The length is given because the bytes include a NUL, at which a plain literal would end. The
    // literal is split after \x07 and \x08 because the c and d that follow are hex digits. All 12
    // bytes take one cell each, which puts the cursor at 13.
    const std::string bytes = std::string("a\tb\x07" "c\x08" "d\x00\x1a\x7f\xff\x0c", 12);
    const Case cases[] = {
        {"TAB, BEL, BS, NUL, ^Z, DEL, FF and 0xFF are drawn", bytes, {{1, 1, bytes, 0x07}}, 13, 1},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(AnsiDriver, SequencesItDoesNotKnow)
{
    // The 64-byte limit counts the whole sequence, ESC and final byte included: 2 + 59 zeros +
    // "31m" is 64 and sets red, and one more zero drops it. A byte that breaks a sequence off is
    // still drawn or obeyed itself, while the parameters read so far vanish.
    const Case cases[] = {
        {"an unknown final byte, then text", E + "[5ZAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"ESC[?7h", E + "[?7hAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"ESC[=7h", E + "[=7hAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"ESC[?33h", E + "[?33hAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"a private sequence with a known final", E + "[?31mAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"an intermediate byte", E + "[0 qAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"ESC ( B", E + "(BAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"ESC c", E + "cAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"ESC ESC [", E + E + "[31mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"a sequence broken by a glyph byte", E + "[31\xdb" "A", {{1, 1, "\xdb" "A", 0x07}}, 3, 1},
        {"a sequence broken by a line end", E + "[1;3\r\nA", {{1, 2, "A", 0x07}}, 2, 2},
        {"ESC before a glyph byte", E + "\xb0" "A", {{1, 1, "\xb0" "A", 0x07}}, 3, 1},
        {"a sequence longer than 64 bytes is dropped", E + "[" + repeat("1;", 40) + "31mAB", {{1, 1, "AB", 0x07}}, 3, 1},
        {"a 64-byte sequence still counts", E + "[" + std::string(59, '0') + "31mA", {{1, 1, "A", 0x04}}, 2, 1},
        {"a 65-byte one does not", E + "[" + std::string(60, '0') + "31mA", {{1, 1, "A", 0x07}}, 2, 1},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(AnsiDriver, SequenceCutOffBetweenWritesCarriesOver)
{
    fresh_console();
    // The cut falls inside a number: the 3 kept from this write and the 4 of the next must join to
    // 34, which with bold gives 0x09.
    con::stdout_write("A" + E + "[1;3");
    con::stdout_write("4mB");
    EXPECT_EQ(page_text(1, 1, 2), "AB");
    EXPECT_EQ(page_attr(2, 1), 0x09);
}

TEST(AnsiDriver, ResetForgetsAHalfReadSequence)
{
    fresh_console();
    con::stdout_write(E + "[1;3");
    con::stdout_driver().reset();
    // With the sequence forgotten, the 4 and the m are ordinary text and are drawn ahead of the B.
    con::stdout_write("4mB");
    EXPECT_EQ(page_text(1, 1, 3), "4mB");
}

// A driver renders on the surface and at the state it is handed, and on
// nothing else: the console's page and state stay as they were.
TEST(AnsiDriver, RendersAtTheStateItIsHanded)
{
    // Gives the console a known page, cursor and attribute, so that the checks at the end can show
    // that the other driver left them alone.
    fresh_console();
    vscreen other{};
    ansi::PageSurface surface(other);
    con::State st{10, 3, 0x1E};
    ansi::Driver driver(surface, st);
    driver.write("AB" + E + "[31mC");
    EXPECT_EQ(other[cell_offset(10, 3)], 'A');
    EXPECT_EQ(other[cell_offset(10, 3) + 1], 0x1E);
    EXPECT_EQ(other[cell_offset(12, 3) + 1], 0x1C);  // 31 keeps the bold and the background it started from
    EXPECT_EQ(st.x, 13);
    EXPECT_EQ(st.attr, 0x1C);
    // Set from outside, the state is where the next bytes go, in its attribute.
    st = {1, 25, 0x40};
    // The rendition is taken afresh from the attribute just set: bold adds 8 to 0x40 for 0x48,
    // with nothing left of the earlier blue background.
    driver.write("D" + E + "[1mE");
    EXPECT_EQ(other[cell_offset(1, 25) + 1], 0x40);
    EXPECT_EQ(other[cell_offset(2, 25) + 1], 0x48);
    EXPECT_EQ(page_text(1, 1, 3), "   ");
    EXPECT_EQ(con::wherex(), 1);
    EXPECT_EQ(con::wherey(), 1);
    EXPECT_EQ(con::state().attr, 0x07);
}

TEST(AnsiDriver, SharesCursorAndAttributeWithTheConsole)
{
    fresh_console();
    con::textcolor(14);
    con::gotoxy(10, 5);
    // The A is drawn before the 7 takes effect, so its cell keeps 0x0E and only what comes later
    // is reversed.
    con::stdout_write("A" + E + "[7m");
    EXPECT_EQ(page_attr(10, 5), 0x0E);
    // The console carries on where the driver left off, in its attribute.
    EXPECT_EQ(con::wherex(), 11);
    // Reversed yellow: brown background, the intensity stays on the foreground.
    EXPECT_EQ(con::state().attr, 0x68);
    con::cputs("B");
    EXPECT_EQ(page_attr(11, 5), 0x68);
    // A colour set through the console replaces the driver's rendition.
    con::textcolor(2);
    con::textbackground(1);
    // The reverse from before no longer applies: 1 simply adds intensity to 0x12, giving 0x1A with
    // the colours unswapped.
    con::stdout_write("C" + E + "[1mD");
    EXPECT_EQ(page_attr(12, 5), 0x12);
    EXPECT_EQ(page_attr(13, 5), 0x1A);
}

}  // namespace
}  // namespace tap

namespace tap {
namespace {

// Rows that leave the top of the page: all of them, and those that showed a
// glyph or a coloured background; reset() starts the count again.
TEST(AnsiDriverScroll, CountsTheRowsThatLeaveTheTop)
{
    // The first 24 line ends only bring the cursor down to row 25; each one after that pushes a
    // row off the top. 30 line ends give 6 rows, and the mixed case has 31 and gives 7, of which
    // only "top" had content. 26 full rows wrap 26 times, which gives 2.
    const struct {
        const char* name;
        std::string input;
        long rows, with_content;
    } cases[] = {
        {"24 lines fit", repeat("x\r\n", 24), 0, 0},
        {"a 25th line end scrolls", repeat("x\r\n", 25), 1, 1},
        {"blank rows leave nothing", repeat("\r\n", 30), 6, 0},
        {"a coloured blank counts", "\x1b[44m \x1b[0m" + repeat("\r\n", 25), 1, 1},
        {"a long line wraps off the top", std::string(80 * 26, 'w'), 2, 2},
        {"mixed", "top\r\n" + repeat("\r\n", 30), 7, 1},
    };
    for (const auto& c : cases) {
        fresh_console();
        con::stdout_write(c.input);
        EXPECT_EQ(con::stdout_driver().scrolled_off().rows, c.rows) << c.name;
        EXPECT_EQ(con::stdout_driver().scrolled_off().with_content, c.with_content) << c.name;
    }
    con::stdout_driver().reset();
    EXPECT_EQ(con::stdout_driver().scrolled_off().rows, 0);
}

}  // namespace
}  // namespace tap
