// PC attributes to terminal colours and attributes.
#include "platform/palette.h"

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
