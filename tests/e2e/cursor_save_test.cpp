// The editor saves and restores the terminal's cursor around status-line
// updates; the terminal keeps one saved cursor, which entering the alternate
// screen also used for the shell's. Leaving, the shell's cursor must be
// where it was: the closing line goes right under what the shell showed.
#include <chrono>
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
    confirm_leave_unsaved(s);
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
        s.wait_for([&] { return row_showing(s, "Box Character Selection:") == 0; }, "the box sets closing");
        EXPECT_EQ(s.letters_for_lines(), 0) << s.dump();
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.ctrl('y');
        EXPECT_EQ(s.wait_exit(), 0);
        EXPECT_NE(row_showing(s, "Not saved"), 0) << s.dump();
    }
}

// The answer to where a restore puts the cursor comes when the terminal
// sends it: late, cut across reads, among typed keys, or never. None of its
// bytes is typed or taken as a key, keys around it all count, and the shell's
// cursor comes back where it was. (The shell's cursor is on row 2.) Cuts
// right after ESC, shorter than the escape delay, are in the platform tests.
TEST(CursorSave, TheCursorAnswerIsNeverTypedWhenItComesLateCutOrNever)
{
    struct Case {
        const char* name;
        std::string first, then;  // sent after "ab" shows: first, then the rest
    };
    const Case cases[] = {
        {"never", "", "c"},
        {"after the keys", "\033[2;1R", "c"},
        {"among keys in one read", "\033[2;1Rc", ""},
        {"cut in its digits", "\033[2", ";1Rc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Launch launch{TAP_BINARY, {}, dir.path()};
        launch.answers = false;
        Session s(launch);
        start_empty(s);
        s.type("ab");
        wait_cursor_at(s, 1, 3);
        s.send(c.first);
        s.settle(50ms);  // the cut part read on its own (joined, on a slow machine: a case above)
        s.send(c.then);
        if (!c.then.empty() || c.first.find('c') != std::string::npos)
            wait_cursor_at(s, 1, 4);
        s.fkey(5);  // Esc alone still closes the colour picker while an answer may come
        s.wait_for_text(13, 5, "\u2551  Selection (xx) ?");
        s.key(VTERM_KEY_ESCAPE);
        s.wait_for([&] { return !s.shows(13, 5, "\u2551  Selection"); }, "the colour picker closing");
        s.type("d");
        wait_cursor_at(s, 1, 5);
        EXPECT_EQ(s.text(1, 1, 6), "abcd  ") << s.dump();
        EXPECT_EQ(s.bells(), 0);
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.ctrl('y');
        confirm_leave_unsaved(s);
        EXPECT_EQ(s.wait_exit(), 0);
        EXPECT_TRUE(s.shows(2, 1, "Not saved")) << s.dump();
        EXPECT_EQ(s.restore_problems(), "");
    }
}

}  // namespace
}  // namespace tap::e2e
