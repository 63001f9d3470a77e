// The end-to-end harness itself, against small shell commands: if the oracle
// misreads colours, keys or the end state, every end-to-end test lies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/pc_colour.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

// Runs the script with sh -c, so a test can make the terminal show an exact state without starting
// the editor.
Launch shell(const std::string& script, const TempDir& dir) {
    return Launch{"/bin/sh", {"-c", script}, dir.path()};
}

TEST(PcColour, AnsiOrderBecomesPcOrder) {
    // Indexed by ANSI number. ANSI counts red as 1 and blue as 4, the PC the other way round, so
    // those two bits swap while green (2) and bright (8) stay: ANSI 3, red and green, becomes 6,
    // and ANSI 9 becomes 12.
    const std::vector<int> expected{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int ansi = 0; ansi < 16; ++ansi) EXPECT_EQ(pc_from_ansi(ansi), expected[ansi]) << "ANSI " << ansi;
}

TEST(PcColour, NearestVgaColour) {
    struct Case {
        int r, g, b, pc;
    };
    // The last two greys sit on either side of the halfway point between black and dark grey
    // (0x55): 0x20 is 32 from black and 53 from 0x55, so 0; 0x30 is 48 and 37 away, so 8.
    const std::vector<Case> cases{
        {0x00, 0x00, 0xAA, 1},  {0xAA, 0x55, 0x00, 6},  {0x55, 0x55, 0x55, 8},  {0xFF, 0xFF, 0xFF, 15},
        {0x00, 0x00, 0xAF, 1},  // xterm cube 19, the usual stand-in for VGA blue
        {0xAF, 0x5F, 0x00, 6},  // cube 130, brown
        {0xAF, 0xAF, 0xAF, 7},  // cube 145, light grey
        {0x5F, 0x5F, 0xFF, 9},  // cube 63, bright blue
        {0xFF, 0xFF, 0x5F, 14}, // cube 227, yellow
        {0x20, 0x20, 0x20, 0},  {0x30, 0x30, 0x30, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(nearest_vga(c.r, c.g, c.b), c.pc) << c.r << "," << c.g << "," << c.b;
}

TEST(Session, ReadsGlyphsAndColoursAsPcColours) {
    TempDir dir;
    struct Case {
        const char* sgr;
        int fg, bg;
        bool blink;
    };
    // Each case paints one cell of row 2, and fg and bg are PC numbers: bold adds 8, so 1;33 is
    // brown 6 + 8 = 14.
    const std::vector<Case> cases{
        {"0", 7, 0, false},          // terminal defaults
        {"31;44", 4, 1, false},      // ANSI red on blue
        {"1;33", 14, 0, false},      // bold brown is yellow
        {"93;46", 14, 3, false},     // bright yellow on cyan
        {"1;97;41", 15, 4, false},   // bold of a bright colour stays bright
        {"38;5;19;48;5;145", 1, 7, false},
        {"38;2;170;85;0", 6, 0, false},
        {"5;36", 3, 0, true},
        {"7;32;40", 0, 2, false},    // reverse swaps
    };
    std::string script = "printf '";
    // The doubled backslashes leave the octal escapes for the shell's printf to expand;
    // \342\225\254 is ╬ in UTF-8. The reset after each glyph keeps one case's attributes out of
    // the next.
    for (const Case& c : cases) script += std::string("\\033[") + c.sgr + "m\\342\\225\\254\\033[0m";
    script += "'; sleep 5";
    Session s(shell(script, dir));
    // Output arrives in order, so once the last glyph shows, the cells before it can be read too.
    s.wait_for([&] { return s.glyph(2, static_cast<int>(cases.size())) == "╬"; }, "the last test glyph");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int col = static_cast<int>(i) + 1;
        SCOPED_TRACE(cases[i].sgr);
        EXPECT_EQ(s.glyph(2, col), "╬");
        EXPECT_EQ(s.fg(2, col), cases[i].fg);
        EXPECT_EQ(s.bg(2, col), cases[i].bg);
        EXPECT_EQ(s.blink(2, col), cases[i].blink);
    }
    EXPECT_EQ(s.row_text(1).substr(0, Session::kShellMarker.size()), Session::kShellMarker);
    EXPECT_EQ(s.cursor(), (Cursor{2, static_cast<int>(cases.size()) + 1}));
}

TEST(Session, KeysArriveAsAnXtermSendsThem) {
    TempDir dir;
    // Raw mode keeps the tty from turning CR into LF or acting on control keys. head ends after
    // exactly the eight bytes sent below, é counting as two, and od then prints its dump after
    // "ready" on row 2.
    Session s(shell("stty raw -echo; printf ready; head -c 8 | od -An -tx1; sleep 5", dir));
    // Keys sent before stty has run could still be translated or echoed.
    s.wait_for_text(2, 1, "ready");
    s.ctrl('a');
    s.ctrl('j');
    s.ctrl('m');
    s.type("é");
    s.key(VTERM_KEY_ENTER);
    s.key(VTERM_KEY_BACKSPACE);
    s.key(VTERM_KEY_TAB);
    s.wait_for([&] { return s.row_text(2).find("01 0a 0d c3 a9 0d 7f 09") != std::string::npos; },
               "the key bytes in od's dump");
}

TEST(Session, ReportsTheExitStatusAndWhatWasNotRestored) {
    struct Case {
        const char* script;
        int status;
        const char* problems;
    };
    // The first case undoes every mode it sets, so nothing is reported; the others leave something
    // behind or end differently. Several problems are joined by "; " in a fixed order. A death by
    // signal counts as 128 plus its number, here 143.
    const std::vector<Case> cases{
        {"printf '\\033[?1049h\\033[?1h\\033=\\033[?25lX\\033[?25h\\033>\\033[?1l\\033[?1049l'", 0, ""},
        {"printf '\\033[?1049hX'; exit 3", 3,
         "alternate screen still on; the primary screen lost what it showed before; mode ?1049 set"},
        {"printf '\\033[?1h\\033=\\033[?25l'", 0, "cursor hidden; mode ?1 set; mode ?25 reset; keypad application mode"},
        {"printf '\\033[2J\\033[H'", 0, "the primary screen lost what it showed before"},
        {"stty -echo -icanon", 0, "termios ICANON off; termios ECHO off"},
        {"kill -TERM $$", 128 + 15, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        Session s(shell(c.script, dir));
        EXPECT_EQ(s.wait_exit(), c.status);
        EXPECT_EQ(s.restore_problems(), c.problems);
    }
}

TEST(Session, AWaitThatFailsCarriesTheScreen) {
    TempDir dir;
    {
        Session s(shell("printf 'some text'; sleep 5", dir));
        try {
            // The text is on row 2, so this wait on row 3 can only run out; the short limit keeps
            // the test quick.
            s.wait_for_text(3, 1, "never shown", 200ms);
            FAIL() << "the wait did not fail";
        } catch (const WaitFailed& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("harness_test.cpp:"), std::string::npos) << message;
            EXPECT_NE(message.find("timed out"), std::string::npos) << message;
            EXPECT_NE(message.find(" 2 |some text"), std::string::npos) << message;
        }
    }
    Session s(shell("exit 0", dir));
    // No time limit is given here: the shell exits without showing the text, and the wait must
    // still throw.
    EXPECT_THROW(s.wait_for_text(3, 1, "never shown"), WaitFailed);
}

}  // namespace
}  // namespace tap::e2e
