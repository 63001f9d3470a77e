// Canvas mode's drawing keys through a real terminal, with the bytes xterm
// and the Linux console send for them: Alt-1 ... Alt-0 put the set's glyphs
// down in the working colour, Alt-. shows the next set on row 25, F4 undoes
// and Shift-F4 and Alt-R redo; the saved file holds the glyphs in colour.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

// What a terminal sends for the keys: Alt with a key is Esc and the key in
// both (xterm with its default metaSendsEscape, the Linux console's Meta).
struct Terminal {
    const char* term;
    const char* f4;
    const char* shift_f4;
    bool altscreen;  // the Linux console has none: the screen is cleared on the way out
};

const Terminal terminals[] = {
    {"xterm-256color", "\x1bOS", "\x1b[1;2S", true},
    {"linux", "\x1b[[D", "\x1b[29~", false},
};

std::string alt(char c) { return std::string("\x1b") + c; }

TEST(DrawingKeys, AltDigitsUndoAndRedoAsTerminalsSendThem)
{
    for (const Terminal& t : terminals) {
        SCOPED_TRACE(t.term);
        TempDir dir;
        Session s(Launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path(), {{"TERM", t.term}}});
        wait_editing(s);
        s.wait_for_text(25, 1, "Set 1/9   1░  2▒  3▓  4█  5▀  6▄  7▌  8▐  9■  0·");
        for (const char d : std::string("1234567890"))
            s.send(alt(d));
        s.wait_for([&] { return s.shows(1, 1, "░▒▓█▀▄▌▐■·") && s.cursor() == Cursor{1, 11}; }, "the first set");
        for (int col = 1; col <= 10; ++col) {
            EXPECT_EQ(s.fg(1, col), 15) << col;  // bright white on blue, the working colour
            EXPECT_EQ(s.bg(1, col), 1) << col;
        }
        EXPECT_TRUE(s.shows(24, 19, "1F T"));

        s.send(alt('.'));
        s.wait_for_text(25, 1, "Set 2/9   1┌  2┐  3└  4┘");
        s.send(alt('1'));
        s.wait_for_text(1, 11, "┌");

        // Undo the ┌ and the · before it; redo one with Shift-F4, one with Alt-R.
        s.send(t.f4);
        s.send(t.f4);
        s.wait_for([&] { return s.shows(1, 1, "░▒▓█▀▄▌▐■  ") && s.cursor() == Cursor{1, 10}; }, "two glyphs undone");
        EXPECT_EQ(s.bg(1, 10), 0);  // the colour went with the glyph
        s.send(t.shift_f4);
        s.wait_for([&] { return s.shows(1, 1, "░▒▓█▀▄▌▐■· ") && s.cursor() == Cursor{1, 11}; }, "one redone");
        s.send(alt('r'));
        s.wait_for([&] { return s.shows(1, 1, "░▒▓█▀▄▌▐■·┌") && s.cursor() == Cursor{1, 12}; }, "both redone");
        EXPECT_EQ(s.bg(1, 11), 1);

        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.key(VTERM_KEY_ENTER);
        EXPECT_EQ(s.wait_exit(), 0);
        if (t.altscreen) {
            EXPECT_EQ(s.restore_problems(), "");
        }
        const std::string saved = read_file(dir.path() / "new.ans");
        EXPECT_EQ(saved.find("\x1b[1;37;44m\xb0\xb1\xb2\xdb\xdf\xdc\xdd\xde\xfe\xfa\xda"), 0u) << saved;
    }
}

// Set 7's ○ and ◙ are TAB and LF to a loader: the save asks, No goes back
// to the name, Yes writes o and ◘ in their places, which load back so.
TEST(DrawingKeys, GlyphsNoFileKeepsAreSavedAsLookAlikesAfterAQuestion)
{
    TempDir dir;
    Session s(Launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path()});
    wait_editing(s);
    for (int i = 0; i < 6; ++i)
        s.send(alt('.'));
    s.wait_for_text(25, 1, "Set 7/9   1☺  2☻  3♥  4♦  5♣  6♠  7•  8○  9◘  0◙");
    s.send(alt('8'));
    s.send(alt('0'));
    s.type("x");
    s.wait_for([&] { return s.shows(1, 1, "○◙x"); }, "the glyphs on the canvas");
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.key(VTERM_KEY_ENTER);
    const std::string question = "new.ans: 2 cells hold glyphs no file keeps; look-alikes saved. Save it (Y/N)?";
    s.wait_for_text(25, 1, question);
    s.type("n");
    s.wait_for([&] { return s.shows(25, 1, "Output file [.ANS]? ") && s.shows(25, 25, "new.ans"); }, "the name again");
    s.key(VTERM_KEY_ENTER);
    s.wait_for_text(25, 1, question);
    s.type("y");
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(read_file(dir.path() / "new.ans").find("\x1b[1;37;44mo\x08x"), 0u);

    Session again(Launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path()});
    again.wait_for([&] { return again.shows(1, 1, "o◘x ") && again.shows(24, 1, "Row:"); }, "the look-alikes loaded back");
}

}  // namespace
}  // namespace tap::e2e
