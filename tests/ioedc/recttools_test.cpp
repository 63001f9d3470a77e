/*
 * Checks the box and colour tools on a small text workspace: two corners go through spanned to
 * become an ordered rectangle, which makebox, unmakebox or paintrect then applies. The box tools
 * work on the character grid and paintrect on the attribute array, so the tests also check that
 * the other array stays as it was. Characters and attributes share one layout, with a stride one
 * wider than the 80 editable columns and rows below the editable ones, and those extra cells must
 * survive too.
 */
#include "ioedc/recttools.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/ioedc/workspace.h"

namespace tap {
namespace {

using test::drawn;
using test::Workspace;

TEST(Spanned, CornersInAnyOrderGiveOneRectangle)
{
    struct Case {
        int x1, y1, x2, y2;
    };
    // Both diagonals of the same rectangle, each walked in both directions.
    const Case cases[] = {{2, 3, 9, 7}, {9, 7, 2, 3}, {9, 3, 2, 7}, {2, 7, 9, 3}};
    for (const auto& c : cases) {
        const Rect r = spanned(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.top, 3);
        EXPECT_EQ(r.right, 9);
        EXPECT_EQ(r.bottom, 7);
    }
    // The bounds are inclusive, so a single point gives left equal to right and top equal to
    // bottom, a rectangle of one cell and not an empty one.
    const Rect one = spanned(4, 5, 4, 5);
    EXPECT_EQ(one.left, 4);
    EXPECT_EQ(one.right, 4);
    EXPECT_EQ(one.top, 5);
    EXPECT_EQ(one.bottom, 5);
}

// A workspace of text: row r reads "abcdefghijkl..." so the frame shows
// against the letters it replaced and the letters it kept.
Workspace lettered()
{
    Workspace w;
    // Only the editable cells are filled, which leaves each row's terminator in column 80 alone.
    // Lower-case letters are used because the legend's own letters are capitals, so drawn() passes
    // these through unchanged.
    for (int r = 0; r < test::lines; ++r)
        for (int c = 0; c < test::wid; ++c)
            w.at(r, c) = static_cast<char>('a' + c % 26);
    return w;
}

struct BoxCase {
    const char* what;
    int x1, y1, x2, y2;
    std::vector<const char*> rows;  // rows 0-4, columns 0-9, in the legend
};

// The thin boxes fix which corner wins when several fall on one cell: right beats left and bottom
// beats top. One column therefore starts with 7 and ends with J, one row runs from L to J, and a
// single cell shows J.
const BoxCase box_cases[] = {
    {"top-left then bottom-right", 1, 1, 5, 3, {"abcdefghij", "aF---7ghij", "a|cde|ghij", "aL---Jghij", "abcdefghij"}},
    {"bottom-right then top-left", 5, 3, 1, 1, {"abcdefghij", "aF---7ghij", "a|cde|ghij", "aL---Jghij", "abcdefghij"}},
    {"top-right then bottom-left", 5, 1, 1, 3, {"abcdefghij", "aF---7ghij", "a|cde|ghij", "aL---Jghij", "abcdefghij"}},
    {"one cell", 2, 2, 2, 2, {"abcdefghij", "abcdefghij", "abJdefghij", "abcdefghij", "abcdefghij"}},
    {"one column", 2, 1, 2, 4, {"abcdefghij", "ab7defghij", "ab|defghij", "ab|defghij", "abJdefghij"}},
    {"one row", 1, 2, 4, 2, {"abcdefghij", "abcdefghij", "aL--Jfghij", "abcdefghij", "abcdefghij"}},
    {"two cells across", 3, 0, 4, 0, {"abcLJfghij", "abcdefghij", "abcdefghij", "abcdefghij", "abcdefghij"}},
    {"two cells down", 0, 3, 0, 4, {"abcdefghij", "abcdefghij", "abcdefghij", "7bcdefghij", "Jbcdefghij"}},
};

TEST(MakeBox, FrameCharactersOnlyInTheFrameCells)
{
    for (const auto& c : box_cases) {
        Workspace w = lettered();
        const Workspace before = w;
        makebox(w.grid(), test::wid, spanned(c.x1, c.y1, c.x2, c.y2), single);
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(w.row(r, 0, 10), drawn(c.rows[static_cast<size_t>(r)], single)) << c.what << ", row " << r;
        // Whole strides are compared, so a write into the terminator column would show as well.
        for (int r = 5; r < 25; ++r)
            EXPECT_EQ(w.row(r, 0, test::stride), before.row(r, 0, test::stride)) << c.what << ", row " << r;
        EXPECT_EQ(w.row(0, 10, 70), before.row(0, 10, 70)) << c.what;
        EXPECT_EQ(w.attr, before.attr) << c.what << ": a box never changes colours";
    }
}

TEST(MakeBox, ShadeAndBlockSetsDrawAFrameOfOneCharacter)
{
    // In these sets every frame position holds the same character, so bh stands for corners and
    // sides alike, while the inside cde must remain.
    for (const BOXCHARS* set : {&half1, &half2, &half3, &solid}) {
        Workspace w = lettered();
        makebox(w.grid(), test::wid, spanned(1, 1, 5, 3), *set);
        const std::string s(1, set->bh);
        EXPECT_EQ(w.row(1, 0, 7), "a" + s + s + s + s + s + "g");
        EXPECT_EQ(w.row(2, 0, 7), "a" + s + "cde" + s + "g");
        EXPECT_EQ(w.row(3, 0, 7), "a" + s + s + s + s + s + "g");
    }
}

TEST(MakeBox, AtTheFarEdgesStaysInsideTheEditableArea)
{
    Workspace w = lettered();
    const Workspace before = w;
    // The corners come in reverse and give columns 70 to 79 and rows 18 to 21, the last editable
    // ones. Between the sides, column 71 holds letter 71 % 26 = 19, a t, and column 78 wraps round
    // to a.
    makebox(w.grid(), test::wid, spanned(79, 21, 70, 18), duble);
    EXPECT_EQ(w.row(18, 70, 10), drawn("F--------7", duble));
    EXPECT_EQ(w.row(19, 70, 10), drawn("|tuvwxyza|", duble));
    EXPECT_EQ(w.row(21, 70, 10), drawn("L--------J", duble));
    for (int r = 0; r < test::lines; ++r)
        EXPECT_EQ(w.at(r, 80), '\0') << "row " << r << " keeps its terminator";
    // These rows exist in the grid but lie below the editable area, so a frame ending in row 21
    // must not reach them.
    for (int r = test::lines; r < 25; ++r)
        EXPECT_EQ(w.row(r, 0, test::stride), before.row(r, 0, test::stride));
}

TEST(UnmakeBox, BlanksEveryFrameCellWhateverItHolds)
{
    for (const auto& c : box_cases) {
        // A box of another set drawn over text, then one more letter in the
        // frame: unmake blanks them all alike.
        Workspace w = lettered();
        makebox(w.grid(), test::wid, spanned(c.x1, c.y1, c.x2, c.y2), duble);
        const Rect r = spanned(c.x1, c.y1, c.x2, c.y2);
        // Set after the box is drawn, so the top-left frame cell no longer holds a box character;
        // unmakebox must go by position, not by content.
        w.at(r.top, r.left) = 'q';
        const Workspace colours = w;
        unmakebox(w.grid(), test::wid, r);
        for (int row = 0; row < 5; ++row) {
            // The cells the legend marks as frame are the ones that go blank.
            std::string want = c.rows[static_cast<size_t>(row)];
            // Turns the legend row into the expected result: ab7defghij becomes "ab defghij". Only
            // letters and blanks remain, so the row needs no drawn() to translate it.
            for (auto& ch : want)
                if (std::string_view("F-T^7|><L+J").find(ch) != std::string_view::npos)
                    ch = ' ';
            EXPECT_EQ(w.row(row, 0, 10), want) << c.what << ", row " << row;
        }
        EXPECT_EQ(w.attr, colours.attr) << c.what;
    }
}

TEST(UnmakeBox, OneCellBlanksThatCell)
{
    Workspace w = lettered();
    unmakebox(w.grid(), test::wid, spanned(3, 4, 3, 4));
    EXPECT_EQ(w.row(4, 0, 6), "abc ef");
    EXPECT_EQ(w.row(3, 0, 6), "abcdef");
}

TEST(PaintRect, ChangesAttributesInsideOnly)
{
    Workspace w = lettered();
    const Workspace before = w;
    // The reversed corners span columns 2 to 6 and rows 1 to 4, so 20 cells change, inside as well
    // as on the border.
    paintrect(w.attr.data(), test::wid, spanned(6, 4, 2, 1), 0x8E);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < test::stride; ++c) {
            const bool inside = r >= 1 && r <= 4 && c >= 2 && c <= 6;
            // The colour is converted to char like the stored attributes. Left as an int, 0x8E
            // would be 142 and could never equal a signed char, which holds it as -114.
            const char want = inside ? static_cast<char>(0x8E) : before.attr[static_cast<size_t>(r * test::stride + c)];
            ASSERT_EQ(w.colour(r, c), want) << "row " << r << " col " << c;
        }
    EXPECT_EQ(w.cells, before.cells);
}

TEST(PaintRect, OneCellPaintsThatCell)
{
    Workspace w;
    const Workspace before = w;
    paintrect(w.attr.data(), test::wid, spanned(79, 21, 79, 21), 0x1F);
    EXPECT_EQ(w.colour(21, 79), 0x1F);
    // Putting the one painted cell back lets a single comparison of the whole array prove that no
    // other attribute changed.
    w.colour(21, 79) = before.attr[21 * test::stride + 79];
    EXPECT_EQ(w.attr, before.attr);
}

}  // namespace
}  // namespace tap
