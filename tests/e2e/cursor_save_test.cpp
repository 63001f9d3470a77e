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

}  // namespace
}  // namespace tap::e2e
