// The editor saves and restores the terminal's cursor around status-line
// updates; the terminal keeps one saved cursor, which entering the alternate
// screen also used for the shell's. Leaving, the shell's cursor must be
// where it was: the closing line goes right under what the shell showed.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

TEST(CursorSave, AfterTypingTheShellsCursorIsWhereItWas)
{
    TempDir dir;
    Session s(Launch{TAP_BINARY, {}, dir.path()});
    start_empty(s);
    const std::string text = "letters typed, each with a status line update";
    for (size_t i = 0; i < text.size(); ++i) {  // one frame each
        s.type(text.substr(i, 1));
        s.wait_for([&] { return s.cursor() == Cursor{1, static_cast<int>(i) + 2}; }, "the letter");
    }
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.ctrl('y');  // a blank name: leave without saving
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_TRUE(s.shows(1, 1, std::string(Session::kShellMarker))) << s.dump();
    EXPECT_TRUE(s.shows(2, 1, "Not saved")) << s.dump();
    EXPECT_EQ(s.restore_problems(), "");
}

// Asking where a restore puts the cursor restores the character sets saved
// with it too (xterm, tmux): the line-drawing set must be made ready after
// that, or screen's and tmux's line drawing shows as letters in an 8-bit locale.
TEST(CursorSave, LineDrawingStaysLineDrawingInAnEightBitLocale)
{
    for (const char* type : {"screen", "tmux-256color", "vt100"}) {
        SCOPED_TRACE(type);
        TempDir dir;
        Session s(Launch{TAP_BINARY, {}, dir.path(), {{"TERM", type}, {"LANG", "C"}, {"LC_ALL", "C"}}, false});
        start_empty(s);
        s.fkey(6);  // the box sets, drawn in the line-drawing set
        s.wait_for([&] { return row_showing(s, "Box Character Selection:") != 0; }, "the box sets");
        s.type("a");
        s.wait_for_text(24, 1, "Row:");
        EXPECT_EQ(s.letters_for_lines(), 0) << s.dump();
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.ctrl('y');
        EXPECT_EQ(s.wait_exit(), 0);
        EXPECT_NE(row_showing(s, "Not saved"), 0) << s.dump();
    }
}

}  // namespace
}  // namespace tap::e2e
