// The VGA palette, the xterm palette's colours, and the nearest VGA colour.
#include <gtest/gtest.h>

#include "platform/vgacolour.h"

namespace tap {
namespace {

TEST(VgaColour, XtermEntries)
{
    const struct {
        int index;
        std::uint32_t rgb;
    } cases[] = {
        {0, 0x000000},  {1, 0xAA0000},   {4, 0x0000AA},   {7, 0xAAAAAA},   {8, 0x555555},   {9, 0xFF5555},
        {15, 0xFFFFFF}, {16, 0x000000},  {21, 0x0000FF},  {196, 0xFF0000}, {226, 0xFFFF00}, {231, 0xFFFFFF},
        {59, 0x5F5F5F}, {232, 0x080808}, {244, 0x808080}, {255, 0xEEEEEE},
    };
    for (const auto& k : cases)
        EXPECT_EQ(xterm_colour(k.index), k.rgb) << k.index;
}

TEST(VgaColour, NearestOfTheSixteenOrTheEight)
{
    const struct {
        std::uint32_t rgb;
        int of16, of8;
    } cases[] = {
        {0xAA5500, 6, 6},   // every VGA colour is itself
        {0x5555FF, 9, 1},   // bright blue; of the 8, blue (the lowest of three as near)
        {0xFF0000, 4, 4},   // pure red is nearer VGA red than bright red
        {0xFFFF00, 14, 6},  // pure yellow
        {0x808080, 7, 7},   // mid grey: light grey, just
        {0x3C3CFF, 9, 1},
        {0x5A5AFF, 9, 7},   // of the 8, light grey is nearer than blue
        {0x010203, 0, 0},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(nearest_vga(k.rgb, 16), k.of16) << std::hex << k.rgb;
        EXPECT_EQ(nearest_vga(k.rgb, 8), k.of8) << std::hex << k.rgb;
    }
    for (int pc = 0; pc < 16; ++pc)
        EXPECT_EQ(nearest_vga(vga_colour(pc), 16), pc);
}

}  // namespace
}  // namespace tap
