// Keys through a real terminal of other types than xterm, sent as those
// terminals' descriptions say, and glyphs typed in UTF-8: what the user sees,
// read back by libvterm.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/editing_test.h"
#include "tests/e2e/support/session.h"

namespace tap::e2e {
namespace {

class Keys : public EditingTest {};

TEST_F(Keys, Vt100FunctionKeysFiveToTenAreFunctionKeysNotDigits)
{
    Session& s = start_editing("vt100");
    s.send("\x1bOt");  // F5 as a vt100 sends it: the colour picker
    s.wait_for_text(13, 5, "\u2551  Selection (xx) ?");
    s.key(VTERM_KEY_ESCAPE);
    s.wait_for([&] { return !s.shows(13, 5, "\u2551  Selection"); }, "the colour picker closing");
    s.send("\x1bOx");  // F10: a vertical line down from the cursor
    s.wait_for_text(22, 1, "\u2502");
    wait_cursor_at(s, 1, 1);
    EXPECT_EQ(s.text(1, 1, 2), "\u2502 ");  // no digit typed
}

TEST_F(Keys, Cons25FunctionKeyOneOpensTheHelpAndDeleteDeletes)
{
    Session& s = start_editing("cons25");
    s.send("\x1b[M");  // F1 there, a mouse report's start elsewhere
    s.wait_for_text(24, 5, "Press any key to continue editing...");
    s.type("q");
    s.wait_for([&] { return !s.shows(24, 5, "Press any key"); }, "the help panel closing");
    wait_cursor_at(s, 1, 1);
    s.type("abc");
    wait_cursor_at(s, 1, 4);
    s.send("\x1b[D\x1b[D");  // Left twice
    wait_cursor_at(s, 1, 2);
    s.send("\x7f");  // Delete there; Backspace is ^H
    s.wait_for_text(1, 1, "ac ");
    wait_cursor_at(s, 1, 2);
}

TEST_F(Keys, GlyphsOfCodesTypedAsCharactersAreTypedOthersIgnored)
{
    Session& s = start_editing();
    s.type("\u263c\u25ba\u221f\u2194\u25b2\u25bc");  // ☼ ► ∟ ↔ ▲ ▼
    wait_cursor_at(s, 1, 7);
    s.type("\u263a\u00b6\u266a");  // ☺ ¶ ♪: commands' codes, not typed
    s.type("z");
    wait_cursor_at(s, 1, 8);
    EXPECT_EQ(s.text(1, 1, 8), "\u263c\u25ba\u221f\u2194\u25b2\u25bcz ");
}

}  // namespace
}  // namespace tap::e2e
