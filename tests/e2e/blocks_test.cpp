// Canvas mode's blocks as the user sees them in a real terminal: the mark in
// reverse video over cells that keep their colours, a floating block over
// the canvas and its size on the status line, the fill question on row 25.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

void alt(Session& s, char c) { s.send(std::string("\x1b") + c); }

TEST(Blocks, TheMarkAndAFloatingBlockShowOverTheCanvas)
{
    TempDir dir;
    // Yellow on blue "abc", white on red "def" below it.
    std::ofstream(dir.path() / "art.ans", std::ios::binary) << "\x1b[1;33;44mabc\r\n\x1b[0;37;41mdef\x1b[0m\r\n";
    Session s(Launch{TAP_BINARY, {"--canvas", "art.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(1, 1, "abc") && s.shows(2, 1, "def") && s.shows(24, 1, "Row:"); }, "the canvas");
    alt(s, 'b');
    s.wait_for_text(24, 24, "<blk>");
    s.key(VTERM_KEY_RIGHT);
    s.key(VTERM_KEY_DOWN);
    // The mark follows the cursor: columns 1-2 of rows 1-2, reversed.
    s.wait_for([&] { return s.fg(2, 2) == 4 && s.bg(2, 2) == 7; }, "the mark over row 2");
    EXPECT_EQ(s.fg(1, 1), 1);  // blue in front, yellow's dark form behind
    EXPECT_EQ(s.bg(1, 1), 6);
    EXPECT_EQ(s.fg(1, 3), 14);  // outside it as it was
    EXPECT_EQ(s.bg(1, 3), 1);
    alt(s, 'b');
    s.wait_for_text(24, 24, "     ");
    alt(s, 'c');
    s.key(VTERM_KEY_ESCAPE);  // the mark goes; the copy stays
    s.wait_for([&] { return s.fg(1, 1) == 14 && s.bg(1, 1) == 1; }, "the mark dropped");
    for (int i = 0; i < 10; ++i)
        s.key(VTERM_KEY_RIGHT);
    for (int i = 0; i < 3; ++i)
        s.key(VTERM_KEY_DOWN);
    wait_cursor_at(s, 5, 12);
    alt(s, 'v');
    s.wait_for([&] { return s.shows(5, 12, "ab") && s.shows(6, 12, "de") && s.shows(24, 24, "<flt>") && s.shows(24, 51, "2x2 opaque "); },
               "the block floating at the cursor");
    EXPECT_EQ(s.fg(5, 12), 14);
    EXPECT_EQ(s.bg(6, 13), 4);
    s.key(VTERM_KEY_RIGHT);
    // Row 6 is past the canvas's end: the block shows over the shade there.
    s.wait_for([&] { return s.shows(5, 12, " ab") && s.shows(6, 12, "░de░"); }, "the block one column on");
    s.key(VTERM_KEY_ENTER);
    s.wait_for([&] { return !s.shows(24, 24, "<flt>"); }, "the block stamped");
    EXPECT_TRUE(s.shows(5, 13, "ab"));
    EXPECT_TRUE(s.shows(6, 13, "de"));  // a row added for it
    EXPECT_TRUE(s.shows(24, 43, "of 6"));
    EXPECT_TRUE(s.shows(1, 1, "abc"));
    // A fill asks on row 25 and says nothing once answered.
    s.key(VTERM_KEY_RIGHT, VTERM_MOD_SHIFT);
    alt(s, 'f');
    s.wait_for_text(25, 1, " Fill with: G the glyph  F foreground  B background  A all   Esc: none");
    s.key(VTERM_KEY_ESCAPE);
    s.wait_for([&] { return !s.shows(25, 1, " Fill with"); }, "row 25 as it was");
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.ctrl('y');
    confirm_leave_unsaved(s);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

}  // namespace
}  // namespace tap::e2e
