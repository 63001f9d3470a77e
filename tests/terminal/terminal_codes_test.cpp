// The terminal's description read into the frame writer's control strings:
// for xterm-256color exactly the strings the writer's tests are written with,
// and the colours and last-cell rule of a few other types.
#include "terminal/terminal_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/terminal/framewriter_support.h"

namespace tap::test {
namespace {

// Loads the description of a terminal type, as the program does at start.
bool load(const char* type, std::string& error)
{
    // The overwrite flag of 1 replaces the TERM inherited from the shell. The setting lasts for
    // the whole process, so each test loads the type it needs before asking for codes or colours.
    setenv("TERM", type, 1);
    // A COLORTERM inherited from the developer's shell would change the colour depth found, so it
    // is cleared here. A case that wants one must set it after this call.
    unsetenv("COLORTERM");
    return term::usable_terminal_type(error);
}

TEST(TerminalCodes, Xterm256ColorGivesTheStringsTheWritersTestsUse)
{
    std::string error;
    ASSERT_TRUE(load("xterm-256color", error)) << error;
    const TermCodes got = term::terminal_codes();
    const TermCodes want = xterm_codes();
    // Row and column pairs, from the origin up to numbers of two and three digits.
    for (const auto& [r, c] : {std::pair{0, 0}, {23, 15}, {0, 79}, {99, 199}})
        EXPECT_EQ(got.cup(r, c), want.cup(r, c));
    for (const auto& [top, bottom] : {std::pair{0, 24}, {3, 21}})
        EXPECT_EQ(got.csr(top, bottom), want.csr(top, bottom));
    for (const int n : {0, 1, 9, 79, 200}) {
        EXPECT_EQ(got.dl(n), want.dl(n));
        // A repeat count of 0 is not compared, so nothing here fixes what rep(0) gives.
        if (n > 0) {
            EXPECT_EQ(got.rep(n), want.rep(n));
        }
        EXPECT_EQ(got.il(n), want.il(n));
        EXPECT_EQ(got.hpa(n), want.hpa(n));
        EXPECT_EQ(got.cuf(n), want.cuf(n));
        EXPECT_EQ(got.ech(n), want.ech(n));
    }
    // Every palette number is compared because the description writes them in three forms: 0 to 7
    // as 30 to 37, 8 to 15 as 90 to 97, and the rest as 38;5;n, with matching forms for the
    // background.
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(got.setaf(n), want.setaf(n)) << n;
        EXPECT_EQ(got.setab(n), want.setab(n)) << n;
    }
    // Pointers to members let one loop compare all the fixed strings. A string added to TermCodes
    // is compared only once it is listed here too.
    const std::string TermCodes::*strings[] = {&TermCodes::cr,    &TermCodes::cud1, &TermCodes::cub1,  &TermCodes::cuf1,
                                               &TermCodes::home,  &TermCodes::clear, &TermCodes::sgr0, &TermCodes::bold,
                                               &TermCodes::blink, &TermCodes::rev,  &TermCodes::civis, &TermCodes::cnorm,
                                               &TermCodes::dl1,   &TermCodes::il1,  &TermCodes::ind,   &TermCodes::ri,
                                               &TermCodes::sc,    &TermCodes::rc};
    for (const auto s : strings)
        EXPECT_EQ(got.*s, want.*s);
    EXPECT_EQ(got.bce, want.bce);
    EXPECT_EQ(got.last_cell_scrolls, want.last_cell_scrolls);
    EXPECT_EQ(term::colour_depth(), ColorDepth::colors256);
}

TEST(TerminalCodes, ColoursAndTheLastCellByTerminalType)
{
    struct Case {
        const char* type;
        ColorDepth depth;
        // False also for types such as vt100 that have automatic margins but hold the wrap until
        // the next character, so that filling the last cell does not scroll.
        bool last_cell_scrolls;
    };
    const Case cases[] = {
        {"xterm-256color", ColorDepth::colors256, false},
        {"xterm", ColorDepth::colors8, false},
        {"vt100", ColorDepth::mono, false},
        {"ansi", ColorDepth::colors8, true},  // auto margins, no eat-newline glitch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string error;
        ASSERT_TRUE(load(c.type, error)) << error;
        EXPECT_EQ(term::colour_depth(), c.depth);
        EXPECT_EQ(term::terminal_codes().last_cell_scrolls, c.last_cell_scrolls);
    }
}

// The colours chosen from each description and COLORTERM, and the bytes that
// set brown (PC 6) and dark grey (PC 8) there.
TEST(TerminalCodes, ColoursByTerminalTypeAndEnvironment)
{
    struct Case {
        const char* type;
        const char* colorterm;  // nullptr: not set
        ColorDepth depth;
        const char* brown;      // the foreground
        const char* dark_grey;  // the background
    };
    // COLORTERM raises xterm from 8 colours to rgb but leaves screen at 8. With 8 colours brown
    // becomes colour 3 (33) and dark grey falls to black (40).
    const Case cases[] = {
        {"xterm-256color", nullptr, ColorDepth::colors256, "\033[38;5;130m", "\033[48;5;240m"},
        {"xterm-256color", "truecolor", ColorDepth::rgb, "\033[38;2;170;85;0m", "\033[48;2;85;85;85m"},
        {"xterm-direct", nullptr, ColorDepth::rgb, "\033[38;2;170;85;0m", "\033[48;2;85;85;85m"},
        {"xterm", "24bit", ColorDepth::rgb, "\033[38;2;170;85;0m", "\033[48;2;85;85;85m"},
        {"xterm", nullptr, ColorDepth::colors8, "\033[33m", "\033[40m"},
        {"screen", "truecolor", ColorDepth::colors8, "\033[33m", "\033[40m"},
        {"linux", nullptr, ColorDepth::colors8, "\033[33m", "\033[40m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " COLORTERM=" + (c.colorterm ? c.colorterm : "(unset)"));
        std::string error;
        ASSERT_TRUE(load(c.type, error)) << error;
        // Set only now, since load has just cleared it; colour_depth below must still see it.
        if (c.colorterm)
            setenv("COLORTERM", c.colorterm, 1);
        const ColorDepth depth = term::colour_depth();
        EXPECT_EQ(depth, c.depth);
        // The codes and terminal_color must be given the same depth, as it decides what a colour
        // number means: brown is palette entry 130 at 256 colours but 170;85;0 at rgb.
        const TermCodes codes = term::terminal_codes(depth);
        EXPECT_EQ(codes.setaf(terminal_color(6, depth)), c.brown);
        EXPECT_EQ(codes.setab(terminal_color(8, depth)), c.dark_grey);
        // Keeps the value from reaching later tests that do not go through load.
        unsetenv("COLORTERM");
    }
}

// Asked for: the colours as asked, with sequences the terminal takes in that
// form even where its description numbers colours otherwise.
TEST(TerminalCodes, ForcedColours)
{
    struct Case {
        const char* type;
        ColorDepth forced;
        const char* brown;
    };
    const Case cases[] = {
        {"xterm-direct", ColorDepth::colors256, "\033[38;5;130m"},
        {"xterm-direct", ColorDepth::colors16, "\033[33m"},
        {"xterm-256color", ColorDepth::rgb, "\033[38;2;170;85;0m"},
        {"xterm-256color", ColorDepth::colors16, "\033[33m"},
        {"xterm", ColorDepth::colors256, "\033[38;5;130m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string error;
        ASSERT_TRUE(load(c.type, error)) << error;
        // The forced depth comes back unchanged even where the description has fewer colours, as
        // for xterm asked for 256.
        const ColorDepth depth = term::colour_depth(c.forced);
        EXPECT_EQ(depth, c.forced);
        EXPECT_EQ(term::terminal_codes(depth).setaf(terminal_color(6, depth)), c.brown);
    }
}

TEST(TerminalCodes, TypesThatCannotBeDrawnOnAreRefused)
{
    struct Case {
        const char* type;
        const char* error;
    };
    // The two refusals differ: the first type has no description at all, while dumb has one that
    // lacks cursor addressing.
    const Case cases[] = {
        {"no-such-terminal-type", "unknown terminal type 'no-such-terminal-type'"},
        {"dumb", "the terminal type 'dumb' cannot place the cursor"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the one before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(load(c.type, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tap::test
