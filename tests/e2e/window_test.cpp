// Canvas mode takes the whole terminal window: on a terminal of 80 x 40,
// 37 canvas rows, then a blank row, the status line and the key row at the
// bottom; PgDn moves by 37; a resize of the window keeps the cursor in view.
// And a canvas wider than the terminal (a SAUCE record of 160 columns)
// scrolls sideways with the cursor.
#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"
#include "tests/support/art_fixture.h"

namespace tap::e2e {
namespace {

std::string line(int r)  // r from 1
{
    std::array<char, 16> t{};
    std::snprintf(t.data(), t.size(), "line %03d", r);
    return t.data();
}

// A file of rows lines, each "line NNN" and, from column 13 on, its last
// digit's letter (a for 0) up to column 79: what shows which column
// of which row is where.
std::string numbered(int rows)
{
    std::string art;
    for (int r = 1; r <= rows; ++r)
        art += line(r) + "    " + std::string(67, static_cast<char>('a' + r % 10)) + "\r\n";
    return art;
}

class Window : public testing::Test {
protected:
    Session& start(int rows, int cols, std::vector<std::pair<std::string, std::string>> env = {})
    {
        write_file(dir_.path() / "tall.ans", numbered(100));
        session_.emplace(Launch{.program = TAP_BINARY, .args = {"--canvas", "tall.ans"}, .workdir = dir_.path(),
                                .env = std::move(env), .rows = rows, .cols = cols});
        Session& s = *session_;
        s.wait_for([&] { return s.shows(rows - 1, 1, "Row:  1  Col:  1") && s.shows(rows, 1, "Set 1/"); },
                   "the editing screen at the bottom of the window");
        return s;
    }
    // The status line's row and column, as it says them.
    static bool says(const Session& s, int row, int col)
    {
        std::array<char, 32> t{};
        std::snprintf(t.data(), t.size(), "Row:%3d  Col:%3d", row, col);
        return s.shows(s.rows() - 1, 1, t.data());
    }

    TempDir dir_;
    std::optional<Session> session_;
};

TEST_F(Window, OnEightyByFortyTheViewHasThirtySevenRowsAndPgDnMovesByThem)
{
    Session& s = start(40, 80);
    for (int r = 1; r <= 37; ++r)
        ASSERT_TRUE(s.shows(r, 1, line(r))) << "row " << r << "\n" << s.dump();
    EXPECT_EQ(s.row_text(38), std::string(80, ' ')) << "the row above the status line is blank";
    EXPECT_TRUE(s.shows(39, 43, "of 100"));
    EXPECT_TRUE(s.shows(40, 66, "Alt-, Alt-. set"));
    EXPECT_EQ(s.cursor(), (Cursor{1, 1}));

    s.key(VTERM_KEY_PAGEDOWN);
    s.wait_for([&] { return says(s, 38, 1) && s.shows(1, 1, line(38)); }, "a view further down");
    EXPECT_TRUE(s.shows(37, 1, line(74)));
    EXPECT_EQ(s.cursor(), (Cursor{1, 1}));
    s.key(VTERM_KEY_PAGEDOWN);
    s.wait_for([&] { return says(s, 75, 1) && s.shows(1, 1, line(64)); }, "the view at the canvas's end");
    EXPECT_TRUE(s.shows(37, 1, line(100)));
    EXPECT_EQ(s.cursor(), (Cursor{12, 1}));
    s.key(VTERM_KEY_PAGEUP);
    s.wait_for([&] { return says(s, 38, 1) && s.shows(1, 1, line(27)); }, "a view back up");
}

// The window shrinks with the cursor on row 30, below the 22 rows a 25-row
// window holds: the view moves to keep it in sight. Then it grows wider
// than the canvas, whose right edge shows as outside it.
TEST_F(Window, AResizeKeepsTheCursorInViewAndRepaints)
{
    Session& s = start(40, 80);
    for (int i = 0; i < 29; ++i)
        s.key(VTERM_KEY_DOWN);
    s.type("X");
    s.wait_for([&] { return says(s, 30, 2) && s.shows(30, 1, "Xine 030"); }, "X on row 30");

    s.resize_screen(25, 80);
    s.wait_for([&] { return s.shows(24, 1, "Row: 30  Col:  2") && s.shows(25, 1, "Set 1/"); },
               "the status and key rows at the bottom of 25 rows");
    s.wait_for([&] { return s.shows(22, 1, "Xine 030") && s.cursor() == Cursor{22, 2}; },
               "the cursor's row at the foot of the 22 rows in view");
    EXPECT_TRUE(s.shows(1, 1, line(9)));
    EXPECT_EQ(s.row_text(23), std::string(80, ' '));

    s.resize_screen(50, 100);
    s.wait_for([&] { return s.shows(49, 1, "Row: 30  Col:  2") && s.shows(50, 1, "Set 1/"); },
               "the status and key rows at the bottom of 50 rows");
    s.wait_for([&] { return s.shows(47, 1, line(55)) && s.cursor() == Cursor{22, 2}; }, "47 rows in view");
    EXPECT_TRUE(s.shows(1, 1, line(9)));
    std::string shade;
    for (int i = 0; i < 20; ++i)
        shade += "░";
    EXPECT_EQ(s.text(1, 81, 20), shade) << "columns past the canvas's 80 shaded";
    EXPECT_EQ(s.fg(1, 81), 8);

    s.type("Y");  // and the keys go on where the cursor shows
    s.wait_for([&] { return s.shows(22, 1, "XYne 030") && says(s, 30, 3); }, "Y after the X");

    // Too small for 80 x 25: the message, and keys do nothing until it grows.
    s.resize_screen(20, 60);
    s.wait_for([&] { return s.shows(3, 1, "Make it larger to go on."); }, "the message");
    const int bells = s.bells();
    s.type("W");
    s.wait_for([&] { return s.bells() > bells; }, "a bell for the dropped key");
    s.resize_screen(40, 80);
    s.wait_for([&] { return says(s, 30, 3) && s.shows(22, 1, "XYne 030") && s.shows(37, 1, line(45)); },
               "37 rows again, the cursor where it was");
    EXPECT_EQ(s.cursor(), (Cursor{22, 3}));
}

// A file whose SAUCE record says 160 columns, in an 80-column terminal: the
// view follows the cursor past column 80 and back, the status line says the
// first column in view. Canvas column c holds the letter of its tens
// ('a' for 0-9, 'e' for 40-49, ...), row 2 in yellow on blue.
TEST_F(Window, ACanvasWiderThanTheTerminalScrollsSideways)
{
    const std::string art = test::cell_art(
        25, [](int row, int col) { return test::ArtCell{static_cast<unsigned char>('a' + col / 10 % 26), static_cast<unsigned char>(row == 1 ? 0x1E : 0x07)}; },
        160);
    write_file(dir_.path() / "wide.ans", art + test::sauce_tail_for(art.size(), 25, false, 160));
    session_.emplace(Launch{.program = TAP_BINARY, .args = {"--canvas", "wide.ans"}, .workdir = dir_.path()});
    Session& s = *session_;
    s.wait_for([&] { return says(s, 1, 1) && s.shows(1, 71, "hhhhhhhhhh"); }, "the canvas's first 80 columns");
    for (int i = 0; i < 79; ++i)
        s.key(VTERM_KEY_RIGHT);
    s.wait_for([&] { return says(s, 1, 80) && s.cursor() == Cursor{1, 80}; }, "the cursor in column 80");
    EXPECT_FALSE(s.shows(24, 51, "◄"));

    s.key(VTERM_KEY_RIGHT);
    s.wait_for([&] { return says(s, 1, 81) && s.cursor() == Cursor{1, 41}; }, "the view half a screen on");
    EXPECT_TRUE(s.shows(24, 51, "◄41"));
    EXPECT_EQ(s.text(1, 1, 10), std::string(10, 'e')) << "canvas columns 41-50 first";
    EXPECT_EQ(s.text(1, 71, 10), std::string(10, 'l')) << "and 111-120 last";
    EXPECT_EQ(s.text(2, 1, 10), std::string(10, 'e')) << "every row moved with it";
    EXPECT_EQ(s.bg(2, 1), 1) << "and its colours";

    s.type("Z");
    s.wait_for([&] { return s.shows(1, 41, "Z") && says(s, 1, 82); }, "Z in canvas column 81");
    for (int i = 0; i < 60; ++i)
        s.key(VTERM_KEY_RIGHT);
    s.wait_for([&] { return says(s, 1, 142) && s.shows(24, 51, "◄81"); }, "the view on the canvas's last 80 columns");
    EXPECT_EQ(s.cursor(), (Cursor{1, 62}));
    EXPECT_TRUE(s.shows(1, 1, "Z"));
    EXPECT_EQ(s.text(1, 71, 10), std::string(10, 'p'));

    s.key(VTERM_KEY_HOME);
    s.wait_for([&] { return says(s, 1, 1) && s.shows(1, 1, "aaaa") && s.cursor() == Cursor{1, 1}; },
               "the view back at column 1");
    EXPECT_FALSE(s.shows(24, 51, "◄"));

    // Saved as wide as it is, its record still saying 160 columns.
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.key(VTERM_KEY_ENTER);  // over the file loaded
    EXPECT_EQ(s.wait_exit(), 0);
    const std::string saved = read_file(dir_.path() / "wide.ans");
    const size_t eof = saved.find('\x1a');
    ASSERT_NE(eof, std::string::npos) << saved.size() << " bytes: " << saved.substr(0, 400);
    ASSERT_EQ(saved.size(), eof + 1 + 128);
    EXPECT_EQ(static_cast<unsigned char>(saved[eof + 1 + 96]) | static_cast<unsigned char>(saved[eof + 1 + 97]) << 8, 160);
    std::string first_row;
    for (size_t i = 0; i < eof && first_row.size() < 160; ++i) {
        if (saved[i] == '\033') {
            while (i < eof && saved[i] != 'm')
                ++i;
            continue;
        }
        first_row += saved[i];
    }
    EXPECT_EQ(first_row.substr(78, 4), "hhZi") << "the Z in column 81 of a 160-column row";
}

}  // namespace
}  // namespace tap::e2e
