// PC attributes to terminal colours and attributes.
#include "terminal/palette.h"

#include <gtest/gtest.h>

namespace tap {
namespace {

TEST(Palette, VgaColoursOnTheXterm256Palette)
{
    // The nearest entries of the colour cube and grey ramp.
    const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(terminal_color(c, ColorDepth::colors256), expected[c]) << "PC colour " << c;
}

TEST(Palette, PcColoursOnTheTerminals16And8)
{
    // PC order is blue, green, cyan, red...; ANSI order red, green, yellow, blue...
    const int ansi16[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(terminal_color(c, ColorDepth::colors16), ansi16[c]) << "PC colour " << c;
        EXPECT_EQ(terminal_color(c, ColorDepth::colors8), ansi16[c] & 7) << "PC colour " << c;
        EXPECT_EQ(terminal_color(c, ColorDepth::mono), -1);
    }
}

TEST(Palette, VgaColoursExactlyWhereTheTerminalTakesRgb)
{
    EXPECT_EQ(terminal_color(6, ColorDepth::rgb), direct_color | 0xAA5500);   // brown
    EXPECT_EQ(terminal_color(8, ColorDepth::rgb), direct_color | 0x555555);   // dark grey
    EXPECT_EQ(terminal_color(0, ColorDepth::rgb), direct_color | 0x000000);   // black is a colour too
    EXPECT_EQ(terminal_color(15, ColorDepth::rgb), direct_color | 0xFFFFFF);
    EXPECT_EQ(attr_style(0x1E, ColorDepth::rgb), (CellStyle{direct_color | 0xFFFF55, direct_color | 0x0000AA}));
}

// The colours chosen for what a terminal's description and the environment
// say, and for what the user asks.
TEST(Palette, ColourDepthChoice)
{
    using D = ColorDepth;
    struct Case {
        const char* name;
        ColorFacts facts;  // can set, colours, RGB or Tc, TERM, COLORTERM
        std::optional<D> forced;
        D depth;
    };
    const Case cases[] = {
        {"256 colours", {true, 256, false, "xterm-256color", ""}, {}, D::colors256},
        {"256 colours, COLORTERM truecolor", {true, 256, false, "xterm-256color", "truecolor"}, {}, D::rgb},
        {"8 colours, COLORTERM 24bit", {true, 8, false, "xterm", "24bit"}, {}, D::rgb},
        {"COLORTERM of another kind", {true, 256, false, "xterm-256color", "yes"}, {}, D::colors256},
        {"a direct-colour description", {true, 1 << 24, true, "xterm-direct", ""}, {}, D::rgb},
        {"the Tc flag", {true, 256, true, "tmux-256color", ""}, {}, D::rgb},
        {"GNU screen with an inherited COLORTERM", {true, 8, false, "screen", "truecolor"}, {}, D::colors8},
        {"GNU screen 256 with an inherited COLORTERM", {true, 256, false, "screen-256color", "truecolor"}, {},
         D::colors256},
        {"16 colours", {true, 16, false, "rxvt-16color", ""}, {}, D::colors16},
        {"8 colours", {true, 8, false, "linux", ""}, {}, D::colors8},
        {"no colours", {false, 0, false, "vt100", "truecolor"}, {}, D::mono},
        {"forced 16 on a direct-colour one", {true, 1 << 24, true, "xterm-direct", ""}, D::colors16, D::colors16},
        {"forced rgb on 8 colours", {true, 8, false, "xterm", ""}, D::rgb, D::rgb},
        {"forced 256 on no colours", {false, 0, false, "vt100", ""}, D::colors256, D::colors256},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_depth(c.facts, c.forced), c.depth) << c.name;
}

// Whose colour strings set the colours: the description's, where it numbers
// colours as the depth does; the common sequences otherwise.
TEST(Palette, ColourSequences)
{
    const ColorFacts xterm256{true, 256, false, "xterm-256color", ""};
    const ColorFacts direct{true, 1 << 24, true, "xterm-direct", ""};
    const ColorFacts eight{true, 8, false, "xterm", ""};
    EXPECT_TRUE(description_sets(xterm256, ColorDepth::colors256));
    EXPECT_TRUE(description_sets(xterm256, ColorDepth::colors16));
    EXPECT_FALSE(description_sets(xterm256, ColorDepth::rgb));
    EXPECT_FALSE(description_sets(direct, ColorDepth::colors256));  // it takes RGB values, not palette numbers
    EXPECT_FALSE(description_sets(eight, ColorDepth::colors16));
    EXPECT_TRUE(description_sets(eight, ColorDepth::colors8));

    struct Case {
        int colour;
        bool foreground;
        const char* bytes;
    };
    const Case cases[] = {
        {1, true, "\033[31m"},          {1, false, "\033[41m"},
        {9, true, "\033[91m"},          {15, false, "\033[107m"},
        {130, true, "\033[38;5;130m"},  {16, false, "\033[48;5;16m"},
        {direct_color | 0xAA5500, true, "\033[38;2;170;85;0m"},
        {direct_color | 0x000000, false, "\033[48;2;0;0;0m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(color_sequence(c.colour, c.foreground), c.bytes) << c.colour;
}

TEST(Palette, AttributeStyles)
{
    struct Case {
        unsigned char attr;
        ColorDepth depth;
        CellStyle style;  // fg, bg, bold, blink, reverse
    };
    using D = ColorDepth;
    const Case cases[] = {
        {0x07, D::colors256, {248, 16, false, false, false}},
        {0x1F, D::colors256, {231, 19, false, false, false}},   // bright white on blue
        {0x71, D::colors256, {19, 248, false, false, false}},   // blue on light grey
        {0x8E, D::colors256, {227, 16, false, true, false}},    // blinking yellow
        {0xF0, D::colors256, {16, 248, false, true, false}},    // blink: background from bits 4-6 only
        {0x1F, D::colors16, {15, 4, false, false, false}},
        {0x64, D::colors16, {1, 3, false, false, false}},       // red on brown
        {0xCE, D::colors16, {11, 1, false, true, false}},
        {0x1F, D::colors8, {7, 4, true, false, false}},         // bright: bold
        {0x08, D::colors8, {0, 0, true, false, false}},         // dark grey: bold black
        {0x9C, D::colors8, {1, 4, true, true, false}},
        {0x07, D::mono, {-1, -1, false, false, false}},
        {0x70, D::mono, {-1, -1, false, false, true}},
        {0x8F, D::mono, {-1, -1, true, true, false}},
    };
    for (const Case& c : cases) {
        const CellStyle s = attr_style(c.attr, c.depth);
        EXPECT_EQ(s, c.style) << "attr 0x" << std::hex << int(c.attr) << " depth " << int(c.depth) << ": got "
                              << std::dec << s.fg << "," << s.bg << " bold " << s.bold << " blink " << s.blink
                              << " reverse " << s.reverse;
    }
}

TEST(Palette, BorderStyles)
{
    EXPECT_EQ(border_style(1, ColorDepth::colors256).bg, 19);
    EXPECT_EQ(border_style(14, ColorDepth::colors256).bg, 227);  // bright colours too
    EXPECT_EQ(border_style(14, ColorDepth::colors16).bg, 11);
    EXPECT_EQ(border_style(14, ColorDepth::colors8).bg, 3);
    EXPECT_TRUE(border_style(4, ColorDepth::mono).reverse);
    EXPECT_FALSE(border_style(0, ColorDepth::mono).reverse);
}

}  // namespace
}  // namespace tap
