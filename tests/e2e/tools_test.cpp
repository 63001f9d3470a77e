// Drawing tools, pickers and the help panel through a real terminal, read
// back by libvterm: what the user sees after each command.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/editing_test.h"
#include "tests/e2e/support/screen_image.h"
#include "tests/e2e/support/session.h"

namespace tap::e2e {
namespace {

class Tools : public EditingTest {
protected:
    // Presses a key n times and waits for the cursor where that leaves it.
    static void move(Session& s, VTermKey key, int n, int row, int col)
    {
        for (int i = 0; i < n; ++i)
            s.key(key);
        // row and col are the landing place the caller expects, counted from 1; they are not
        // worked out from n, so all three must change together. Waiting here keeps the next key or
        // check from running ahead of the editor.
        wait_cursor_at(s, row, col);
    }
};

TEST_F(Tools, BoxShowsInItsCellsColoursAndUndoTakesItBack)
{
    Session& s = start_editing();
    s.fkey(5);
    s.wait_for_text(13, 5, "\u2551  Selection (xx) ?");
    s.type("4E");  // yellow on red; two digits end the entry
    s.wait_for([&] { return !s.shows(13, 5, "\u2551  Selection"); }, "the colour picker closing");
    s.fkey(3);
    move(s, VTERM_KEY_RIGHT, 4, 1, 5);
    move(s, VTERM_KEY_DOWN, 2, 3, 5);
    s.fkey(3);  // paint rows 1-3, columns 1-5
    // Finishing the paint puts the cursor back on its first corner, so the same four rights and
    // two downs below mark the same rectangle for the box.
    wait_cursor_at(s, 1, 1);
    s.fkey(7);
    s.wait_for_text(24, 24, "<box>");
    move(s, VTERM_KEY_RIGHT, 4, 1, 5);
    move(s, VTERM_KEY_DOWN, 2, 3, 5);
    s.fkey(7);
    s.wait_for_text(1, 1, "\u250c\u2500\u2500\u2500\u2510");
    EXPECT_EQ(s.text(2, 1, 5), "\u2502   \u2502");
    EXPECT_EQ(s.text(3, 1, 5), "\u2514\u2500\u2500\u2500\u2518");
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 5; ++col) {
            // Attribute 4E splits into its low digit E, foreground 14, and its high digit 4,
            // background 4.
            EXPECT_EQ(s.fg(row, col), 14) << row << "," << col;
            EXPECT_EQ(s.bg(row, col), 4) << row << "," << col;
        }
    // Column 6 is the first one past the second corner, so the paint must not have reached it.
    EXPECT_EQ(s.bg(1, 6), 0);
    // Five blanks cover exactly the width of the "<box>" marker.
    EXPECT_TRUE(s.shows(24, 24, "     "));

    s.fkey(4);
    s.wait_for_text(1, 1, "     ");
    EXPECT_EQ(s.text(3, 1, 5), "     ");
    EXPECT_EQ(s.bg(2, 3), 4);  // the paint came before the box's snapshot
}

// Text typed, then painted over: undo gives back the workspace exactly as
// it was just before the paint, text and colours.
TEST_F(Tools, UndoAfterAPaintShowsTheWorkspaceFromJustBeforeIt)
{
    Session& s = start_editing();
    s.type("typed before the paint");
    wait_cursor_at(s, 1, 23);
    s.key(VTERM_KEY_HOME);
    wait_cursor_at(s, 1, 1);
    std::vector<std::string> before = screen_image(s, Session::kRows, true);
    // Keeps the 22 workspace rows only, so the status line in row 24, where "<col>" comes and
    // goes, takes no part in the comparison.
    before.resize(22);
    s.fkey(3);
    s.wait_for_text(24, 24, "<col>");
    move(s, VTERM_KEY_RIGHT, 5, 1, 6);
    move(s, VTERM_KEY_DOWN, 1, 2, 6);
    s.fkey(3);
    // Cell (2, 6) is the far corner of the rectangle. No colour was picked in this test, so the
    // paint is white on blue, 15 on 1.
    s.wait_for([&] { return s.bg(2, 6) == 1 && s.shows(24, 24, "     "); }, "the painted rectangle");
    EXPECT_EQ(s.fg(1, 1), 15);

    s.fkey(4);
    s.wait_for([&] { return s.bg(2, 6) == 0; }, "the colours from before the paint");
    std::vector<std::string> after = screen_image(s, Session::kRows, true);
    after.resize(22);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(s.shows(1, 1, "typed before the paint"));
}

TEST_F(Tools, HorizontalLineAcrossAVerticalLineLeavesACross)
{
    Session& s = start_editing();
    move(s, VTERM_KEY_RIGHT, 9, 1, 10);
    s.fkey(10);
    // Row 22 is the last workspace row: one F10 draws the line down to there from the cursor in
    // row 1.
    s.wait_for_text(22, 10, "\u2502");
    s.key(VTERM_KEY_HOME);
    wait_cursor_at(s, 1, 1);
    move(s, VTERM_KEY_DOWN, 4, 5, 1);
    s.fkey(9);
    // Columns 9 to 11 of row 5, with the crossing in the middle at column 10. Row 4 must keep its
    // plain vertical stroke.
    s.wait_for_text(5, 9, "\u2500\u253c\u2500");
    EXPECT_EQ(s.text(4, 10, 1), "\u2502");
    EXPECT_EQ(s.text(5, 80, 1), "\u2500");
}

TEST_F(Tools, HelpPanelThenAKeyBringsBackTheExactScreen)
{
    Session& s = start_editing();
    s.type("Some text");
    wait_cursor_at(s, 1, 10);
    // Taken only after the cursor has reached column 10, because the whole screen, status line
    // included, has to match this image later.
    const auto before = screen_image(s, Session::kRows, true);
    s.fkey(1);
    s.wait_for_text(24, 5, "Press any key to continue editing...");
    EXPECT_TRUE(s.shows(2, 5, "\u2551    Cursor Movement:"));
    EXPECT_EQ(s.fg(24, 5), 1);
    EXPECT_EQ(s.bg(24, 5), 7);
    s.key(VTERM_KEY_DOWN);  // a cursor key only closes the panel: the cursor stays
    s.wait_for([&] { return !s.shows(24, 5, "Press any key"); }, "the help panel closing");
    wait_cursor_at(s, 1, 10);
    EXPECT_EQ(screen_image(s, Session::kRows, true), before);
}

TEST_F(Tools, ColourPickerShowsEachAttributeInItsColours)
{
    Session& s = start_editing();
    s.fkey(5);
    s.wait_for_text(13, 5, "\u2551  Selection (xx) ?");
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(s.text(5 + b, 6, 1), std::to_string(b));
        for (int f = 0; f < 16; ++f) {
            // Backgrounds run down from row 5 and foregrounds run across from column 9, two
            // columns apart. Attribute 4E, which is 78, has b = 4 and f = 14 and so sits at row 9,
            // column 37.
            const int col = 9 + 2 * f;
            EXPECT_EQ(s.text(5 + b, col, 1), "x") << b << f;
            EXPECT_EQ(s.fg(5 + b, col), f) << "attribute " << b * 16 + f;
            EXPECT_EQ(s.bg(5 + b, col), b) << "attribute " << b * 16 + f;
        }
    }
    s.key(VTERM_KEY_ESCAPE);
    s.wait_for([&] { return !s.shows(13, 5, "\u2551  Selection"); }, "the colour picker closing");
}

TEST_F(Tools, SpecialCharacterPickerThenCtrlLDepositsIt)
{
    Session& s = start_editing();
    s.fkey(2);
    s.wait_for_text(15, 5, "\u2551  Selection (xx) ?");
    // The two hex digits name code C9, which is U+2554 in code page 437.
    s.type("c9");
    s.wait_for([&] { return !s.shows(15, 5, "\u2551  Selection"); }, "the picker closing");
    s.ctrl('l');
    wait_cursor_at(s, 1, 2);
    // The blank after the glyph shows that one Ctrl-L fills a single cell, though the cursor has
    // moved on to column 2.
    EXPECT_EQ(s.text(1, 1, 2), "\u2554 ");
    EXPECT_EQ(s.fg(1, 1), 15);
}

}  // namespace
}  // namespace tap::e2e
