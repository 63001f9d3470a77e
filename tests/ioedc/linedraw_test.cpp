#include "ioedc/linedraw.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ioedc/workspace.h"

namespace tap {
namespace {

using test::drawn;
using test::lines;
using test::stride;
using test::wid;
using test::Workspace;

char m(char legend, const BOXCHARS& s = single) { return drawn(std::string(1, legend), s)[0]; }

void f9(Workspace& w, int x, int y, const BOXCHARS& s = single) { hline(w.grid(), wid, lines, x, y, s); }
void f10(Workspace& w, int x, int y, const BOXCHARS& s = single) { vline(w.grid(), wid, lines, x, y, s); }

TEST(LineDraw, HorizontalLineTurnsTextIntoLineThenBlanks)
{
    Workspace w;
    w.put(4, 0, "Hello, world: a row of text");
    const Workspace before = w;
    f9(w, 7, 4);
    EXPECT_EQ(w.row(4), "Hello, " + std::string(73, single.bh));
    f9(w, 7, 4);
    EXPECT_EQ(w.row(4), "Hello, " + std::string(73, ' '));
    for (int r = 0; r < 25; ++r) {
        if (r != 4) {
            EXPECT_EQ(w.row(r, 0, stride), before.row(r, 0, stride)) << "row " << r;
        }
    }
    EXPECT_EQ(w.attr, before.attr);
}

TEST(LineDraw, VerticalLineTurnsTextIntoLineThenBlanks)
{
    Workspace w('t');
    const Workspace before = w;
    f10(w, 12, 9);
    for (int r = 0; r < lines; ++r)
        EXPECT_EQ(w.at(r, 12), r < 9 ? 't' : single.bv) << "row " << r;
    f10(w, 12, 9);
    for (int r = 0; r < lines; ++r)
        EXPECT_EQ(w.at(r, 12), r < 9 ? 't' : ' ') << "row " << r;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < stride; ++c) {
            if (c != 12 || r >= lines) {
                ASSERT_EQ(w.at(r, c), before.at(r, c)) << r << "," << c;
            }
        }
    EXPECT_EQ(w.attr, before.attr);
}

// One press on a single cell (F9 in column 79, F10 in row 21): the path table.
TEST(LineDraw, PathCellTable)
{
    struct Case {
        char cell, after_f9, after_f10;
    };
    const Case cases[] = {
        {'F', '-', '|'}, {'-', ' ', '+'}, {'T', '|', '-'}, {'^', '|', '-'}, {'7', '-', '|'}, {'|', '+', ' '},
        {'>', '|', '-'}, {'<', '|', '-'}, {'L', '-', '|'}, {'+', '|', '-'}, {'J', '-', '|'}, {'a', '-', '|'},
        {' ', '-', '|'},
    };
    for (const auto& c : cases) {
        Workspace w('.');
        w.at(5, 79) = m(c.cell);
        const Workspace before = w;
        f9(w, 79, 5);
        EXPECT_EQ(w.at(5, 79), m(c.after_f9)) << "F9 on " << c.cell;
        EXPECT_EQ(w.row(5, 0, 79), before.row(5, 0, 79)) << "F9 on " << c.cell;
        EXPECT_EQ(w.at(5, 80), '\0');

        Workspace v('.');
        v.at(21, 33) = m(c.cell);
        const Workspace vbefore = v;
        f10(v, 33, 21);
        EXPECT_EQ(v.at(21, 33), m(c.after_f10)) << "F10 on " << c.cell;
        v.at(21, 33) = vbefore.at(21, 33);
        EXPECT_EQ(v.cells, vbefore.cells) << "F10 in row 21 touches only the cursor cell";
    }
}

// F9 from a text cell with L, U and D (the cells left of the cursor, and above
// and below L) set up; the second press at the same place erases again.
TEST(LineDraw, JunctionLeftOfAHorizontalLine)
{
    struct Case {
        char l, u, d;
        char drawn_l, erased_l;
    };
    const Case cases[] = {
        {'|', '|', '|', '>', '|'}, {'|', '+', '>', '>', '|'}, {'|', '>', '+', '>', '|'},
        {'|', '|', ' ', 'L', '|'}, {'|', '+', 'a', 'L', '|'},
        {'|', ' ', '|', 'F', '|'}, {'|', 'a', '+', 'F', '|'},
        {'|', '>', ' ', '|', '|'}, {'|', ' ', '>', '|', '|'}, {'|', ' ', ' ', '|', '|'},
        {'7', ' ', ' ', 'T', '7'}, {'J', ' ', ' ', '^', 'J'}, {'<', ' ', ' ', '+', '<'},
        {'-', '|', '|', '-', '-'}, {'a', '|', '|', 'a', 'a'}, {'F', '|', '|', 'F', '|'},
    };
    for (const auto& c : cases) {
        Workspace w('x');
        w.at(10, 20) = m(c.l);
        w.at(9, 20) = m(c.u);
        w.at(11, 20) = m(c.d);
        f9(w, 21, 10);
        EXPECT_EQ(w.at(10, 20), m(c.drawn_l)) << "draw: L " << c.l << " U " << c.u << " D " << c.d;
        EXPECT_EQ(w.at(9, 20), m(c.u));
        EXPECT_EQ(w.at(11, 20), m(c.d));
        f9(w, 21, 10);
        EXPECT_EQ(w.at(10, 20), m(c.erased_l)) << "erase: L " << c.l << " U " << c.u << " D " << c.d;
    }
}

// Erasing (the cursor cell holds bh or bc): L lets go of the line.
TEST(LineDraw, JunctionLeftOfAnErasedHorizontalLine)
{
    struct Case {
        char l, becomes;
    };
    const Case cases[] = {{'F', '|'}, {'>', '|'}, {'L', '|'}, {'T', '7'}, {'^', 'J'},
                          {'+', '<'}, {'|', '|'}, {'7', '7'}, {'-', '-'}, {'a', 'a'}};
    for (const char cursor : {'-', '+'})
        for (const auto& c : cases) {
            Workspace w;
            w.at(3, 39) = m(c.l);
            w.at(3, 40) = m(cursor);
            f9(w, 40, 3);
            EXPECT_EQ(w.at(3, 39), m(c.becomes)) << "L " << c.l << ", cursor " << cursor;
        }
}

// F10 from a text cell with U, UL and UR (the cell above the cursor and its
// neighbours) set up; the second press erases again.
TEST(LineDraw, JunctionAboveAVerticalLine)
{
    struct Case {
        char u, ul, ur;
        char drawn_u, erased_u;
    };
    const Case cases[] = {
        {'-', '-', '-', 'T', '-'}, {'-', '+', 'T', 'T', '-'}, {'-', 'T', '+', 'T', '-'},
        {'-', '-', ' ', '7', '-'}, {'-', '+', 'a', '7', '-'},
        {'-', ' ', '-', 'F', '-'}, {'-', 'a', '+', 'F', '-'},
        {'-', 'T', ' ', '-', '-'}, {'-', ' ', 'T', '-', '-'}, {'-', ' ', ' ', '-', '-'},
        {'L', ' ', ' ', '>', 'L'}, {'J', ' ', ' ', '<', 'J'}, {'^', ' ', ' ', '+', '^'},
        {'|', '-', '-', '|', '|'}, {'a', '-', '-', 'a', 'a'}, {'7', '-', '-', '7', '-'},
    };
    for (const auto& c : cases) {
        Workspace w('x');
        w.at(7, 30) = m(c.u);
        w.at(7, 29) = m(c.ul);
        w.at(7, 31) = m(c.ur);
        f10(w, 30, 8);
        EXPECT_EQ(w.at(7, 30), m(c.drawn_u)) << "draw: U " << c.u << " UL " << c.ul << " UR " << c.ur;
        EXPECT_EQ(w.at(7, 29), m(c.ul));
        EXPECT_EQ(w.at(7, 31), m(c.ur));
        f10(w, 30, 8);
        EXPECT_EQ(w.at(7, 30), m(c.erased_u)) << "erase: U " << c.u << " UL " << c.ul << " UR " << c.ur;
    }
}

TEST(LineDraw, JunctionAboveAnErasedVerticalLine)
{
    struct Case {
        char u, becomes;
    };
    const Case cases[] = {{'7', '-'}, {'F', '-'}, {'T', '-'}, {'>', 'L'}, {'<', 'J'},
                          {'+', '^'}, {'-', '-'}, {'L', 'L'}, {'|', '|'}, {'a', 'a'}};
    for (const char cursor : {'|', '+'})
        for (const auto& c : cases) {
            Workspace w;
            w.at(11, 50) = m(c.u);
            w.at(12, 50) = m(cursor);
            f10(w, 50, 12);
            EXPECT_EQ(w.at(11, 50), m(c.becomes)) << "U " << c.u << ", cursor " << cursor;
        }
}

TEST(LineDraw, CrossingsKeepTheOtherLine)
{
    Workspace w;
    f10(w, 10, 0);
    f9(w, 0, 5);
    EXPECT_EQ(w.row(5, 0, 12), drawn("----------+-", single));
    f9(w, 0, 5);
    EXPECT_EQ(w.row(5), std::string(10, ' ') + single.bv + std::string(69, ' '));
    for (int r = 0; r < lines; ++r)
        EXPECT_EQ(w.at(r, 10), single.bv) << "row " << r;

    Workspace v;
    f9(v, 0, 6);
    f10(v, 40, 0);
    EXPECT_EQ(v.at(6, 40), single.bc);
    EXPECT_EQ(v.at(7, 40), single.bv);
    f10(v, 40, 0);
    EXPECT_EQ(v.row(6), std::string(80, single.bh));
    EXPECT_EQ(v.at(7, 40), ' ');
}

// A T-junction at the cursor is a place to draw, not to erase: the first
// press makes it a plain piece of the other direction, the second a cross.
TEST(LineDraw, TJunctionUnderTheCursor)
{
    for (const char t : {'T', '^', '>', '<'}) {
        Workspace w;
        w.at(2, 60) = m(t);
        f9(w, 60, 2);
        EXPECT_EQ(w.row(2, 60, 20), drawn("|" + std::string(19, '-'), single)) << t;
        f9(w, 60, 2);
        EXPECT_EQ(w.row(2, 60, 20), drawn("+" + std::string(19, ' '), single)) << t;

        Workspace v;
        v.at(15, 8) = m(t);
        f10(v, 8, 15);
        EXPECT_EQ(v.at(15, 8), single.bh) << t;
        EXPECT_EQ(v.at(16, 8), single.bv) << t;
        f10(v, 8, 15);
        EXPECT_EQ(v.at(15, 8), single.bc) << t;
        EXPECT_EQ(v.at(16, 8), ' ') << t;
    }
}

TEST(LineDraw, SingleOverDoubleLinesTreatsThemAsText)
{
    Workspace w;
    w.put(4, 10, drawn("F-+|J", duble));
    w.at(4, 9) = duble.bv;  // L: a double vertical does not join a single line
    w.at(3, 9) = single.bv;
    w.at(5, 9) = single.bv;
    f9(w, 10, 4);
    EXPECT_EQ(w.at(4, 9), duble.bv);
    EXPECT_EQ(w.row(4, 10, 70), std::string(70, single.bh));

    Workspace v;
    v.at(2, 0) = duble.bh;
    v.at(2, 1) = duble.bh;  // U
    v.at(2, 2) = duble.bh;
    v.at(3, 1) = duble.bh;
    v.at(5, 1) = duble.bv;
    v.at(7, 1) = duble.bc;
    f10(v, 1, 3);
    EXPECT_EQ(v.at(2, 1), duble.bh);
    for (int r = 3; r < lines; ++r)
        EXPECT_EQ(v.at(r, 1), single.bv) << "row " << r;
}

TEST(LineDraw, ShadeAndBlockSetsFillAndASecondPressChangesNothing)
{
    for (const BOXCHARS* s : {&half1, &half2, &half3, &solid}) {
        Workspace w;
        w.put(6, 0, "some text here");
        w.at(6, 2) = s->bh;  // a junction cell of the same character
        f9(w, 3, 6, *s);
        EXPECT_EQ(w.row(6), "so" + std::string(78, s->bh));
        const Workspace once = w;
        f9(w, 3, 6, *s);
        EXPECT_EQ(w.cells, once.cells);

        Workspace v('q');
        f10(v, 70, 4, *s);
        for (int r = 0; r < lines; ++r)
            EXPECT_EQ(v.at(r, 70), r < 4 ? 'q' : s->bv);
        const Workspace vonce = v;
        f10(v, 70, 4, *s);
        EXPECT_EQ(v.cells, vonce.cells);
    }
}

TEST(LineDraw, AsciiSetSwapsPlusAndBar)
{
    Workspace w;
    w.put(1, 0, "a+b|c-d");
    f9(w, 0, 1, ascii);
    EXPECT_EQ(w.row(1, 0, 8), "-|-+- --");

    Workspace v;
    v.put(1, 5, "+");
    v.put(2, 5, "|");
    v.put(3, 5, "-");
    f10(v, 5, 1, ascii);
    EXPECT_EQ(v.at(1, 5), '-');
    EXPECT_EQ(v.at(2, 5), ' ');
    EXPECT_EQ(v.at(3, 5), '+');
    EXPECT_EQ(v.at(4, 5), '|');
}

// At the workspace edges the junction neighbours lie outside the editable
// area. The grid bytes there (a row's terminator, the rows below 21) are
// loaded with box characters that would change the outcome if they were read
// as neighbours.
TEST(LineDraw, EdgesTouchNothingOutsideTheLine)
{
    {
        Workspace w;
        w.at(4, 80) = single.brvc;  // just before column 0 of row 5
        const Workspace before = w;
        f9(w, 0, 5);
        EXPECT_EQ(w.row(5), std::string(80, single.bh));
        w.put(5, 0, before.row(5));
        EXPECT_EQ(w.cells, before.cells) << "F9 in column 0";
        f9(w, 0, 5);
        EXPECT_EQ(w.at(4, 80), single.brvc);
    }
    {
        Workspace w;
        f10(w, 7, 0);
        for (int r = 0; r < lines; ++r)
            EXPECT_EQ(w.at(r, 7), single.bv);
        f10(w, 7, 0);
        EXPECT_EQ(w.cells, Workspace().cells) << "F10 in row 0, twice";
    }
    {
        Workspace w;  // F9 in row 21: D would be in row 22
        w.at(21, 9) = single.bv;
        w.at(20, 9) = single.bv;
        w.at(22, 9) = single.bv;
        f9(w, 10, 21);
        EXPECT_EQ(w.at(21, 9), single.bll);
        EXPECT_EQ(w.at(22, 9), single.bv);
    }
    {
        Workspace w;  // F9 in row 0: U would be above the grid
        w.at(0, 9) = single.bv;
        w.at(1, 9) = single.bv;
        f9(w, 10, 0);
        EXPECT_EQ(w.at(0, 9), single.bul);
    }
    {
        Workspace w;  // F10 in column 79: UR would be the terminator of row 4
        w.at(4, 79) = single.bh;
        w.at(4, 78) = single.bh;
        w.at(4, 80) = single.bh;
        f10(w, 79, 5);
        EXPECT_EQ(w.at(4, 79), single.bur);
        EXPECT_EQ(w.at(4, 80), single.bh);
    }
    {
        Workspace w;  // F10 in column 0: UL would be the terminator of row 3
        w.at(4, 0) = single.bh;
        w.at(4, 1) = single.bh;
        w.at(3, 80) = single.bh;
        f10(w, 0, 5);
        EXPECT_EQ(w.at(4, 0), single.bul);
        EXPECT_EQ(w.at(3, 80), single.bh);
    }
}

TEST(LineDraw, AttributesNeverChange)
{
    Workspace w('z');
    const Workspace before = w;
    f9(w, 0, 0);
    f10(w, 0, 0);
    f9(w, 40, 21);
    f10(w, 79, 10);
    EXPECT_EQ(w.attr, before.attr);
}

}  // namespace
}  // namespace tap
