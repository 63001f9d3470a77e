// Keys through a real terminal of other types than xterm, sent as those
// terminals' descriptions say, and glyphs typed in UTF-8: what the user sees,
// read back by libvterm.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/editing_test.h"
#include "tests/e2e/support/screen_image.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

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

// Keys the editor binds to nothing, as xterm, rxvt and the Linux console send
// them, and mouse reports it never asked for: in both modes each changes
// nothing, and the letter typed after it lands where it would have anyway.
// Canvas mode binds Shift+arrows (a block's mark) and takes the mouse: a
// left press there places the cursor, so those are sent in the default mode
// only; so are the shifted function keys and the Alt keys of its glyphs and
// redo.
TEST(UnboundKeys, ModifiedKeysAltKeysAndMouseReportsChangeNothingInEitherMode)
{
    const std::vector<std::string> unbound = {
        "\x1b[1;2A",  "\x1b[1;5C",  "\x1b[3;5~",    "\x1b[1;3H",                                    // xterm
        "\x1b[23~",   "\x1b[24~",   "\x1b[Z",       "\x1b[E",    "\x1b\x1b[A",
        "\x1b[a",     "\x1bOd",     "\x1b[2$",      "\x1b[7^",   "\x1b[11^",                     // rxvt
        "\x1b[G",                                                                                  // Linux
        "\x1bx",      "\x1b\x7f",                                                                  // Alt
        "\x1b[<0;10;5M", "\x1b[<32;11;5M", "\x1b[<0;11;5m", "\x1b[<64;3;3M", "\x1b[<2;300;240M",       // mouse
        "\x1b[M !!",  "\x1b[M#!!",  "\x1b[I",       "\x1b[O",    "\x1b[200~",      "\x1b[201~",
    };
    const std::set<std::string> canvas_keys = {"\x1b[1;2A", "\x1b[a", "\x1b[<0;10;5M", "\x1b[M !!"};
    const std::vector<std::string> unbound_by_default = {
        "\x1b[1;2P", "\x1b[15;2~", "\x1b[1;2S", "\x1b[26~", "\x1b[29~", "\x1b[25~",  // Shift-F1, F5, F4
        "\x1b" "1",  "\x1b,",      "\x1bT",                                           // Alt-1, Alt-, Alt-T
    };
    for (const bool canvas : {false, true}) {
        std::vector<std::string> keys = unbound;
        if (!canvas)
            keys.insert(keys.end(), unbound_by_default.begin(), unbound_by_default.end());
        SCOPED_TRACE(canvas ? "canvas mode" : "default mode");
        TempDir dir;
        Session s(canvas ? Launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path()} : Launch{TAP_BINARY, {}, dir.path()});
        if (canvas)
            wait_editing(s);
        else
            start_empty(s);
        // On row 2, so that a key taken for Up would show.
        s.key(VTERM_KEY_DOWN);
        wait_cursor_at(s, 2, 1);
        s.type("ab");
        wait_cursor_at(s, 2, 3);
        const std::vector<std::string> before = screen_image(s, Session::kRows, true);
        for (size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE("key " + std::to_string(i));
            if (canvas && canvas_keys.count(keys[i]) != 0)
                continue;
            const std::string letter(1, static_cast<char>('A' + i % 26));
            s.send(keys[i]);
            s.type(letter);
            s.wait_for([&] { return s.shows(2, 3, letter) && s.cursor() == Cursor{2, 4}; }, "the letter after the key");
            s.key(VTERM_KEY_LEFT);
            wait_cursor_at(s, 2, 3);
        }
        const std::vector<std::string> after = screen_image(s, Session::kRows, true);
        // Only the letters' cell differs: row 2, column 3.
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(s.text(2, 1, 2), "ab");
        EXPECT_EQ(s.text(2, 4, 77), std::string(77, ' '));
        for (size_t r = 0; r < after.size(); ++r) {
            if (r != 1) {
                EXPECT_EQ(after[r], before[r]) << "image line " << r;
            }
        }
    }
}

}  // namespace
}  // namespace tap::e2e
