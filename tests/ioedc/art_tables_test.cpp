// The glyph sets, the mirror tables and the half-block cells that canvas mode
// draws with.
#include <gtest/gtest.h>

#include <string>

#include "ioedc/glyphsets.h"
#include "ioedc/halfblock.h"
#include "ioedc/mirror.h"
#include "platform/cp437.h"

namespace tap {
namespace {

std::string utf8(const GlyphSet& set)
{
    std::string out;
    for (std::uint8_t g : set)
        append_utf8(out, cp437_to_unicode(g));
    return out;
}

TEST(GlyphSets, TheClassicSetsComeFirstInTheirOrder)
{
    const char* classic[] = {
        "░▒▓█▀▄▌▐■·", "┌┐└┘─│├┤┬┴", "╔╗╚╝═║╠╣╦╩", "╒╕╘╛═│╞╡╤╧",
        "╓╖╙╜─║╟╢╥╨", "┼╬╪╫▲▼►◄↕↔", "☺☻♥♦♣♠•○◘◙",
    };
    ASSERT_GE(glyph_set_count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(utf8(glyph_set(i)), classic[i]) << "set " << i + 1;
}

TEST(GlyphSets, StepsWrapAroundBothWays)
{
    const int n = glyph_set_count();
    EXPECT_EQ(&glyph_set(n), &glyph_set(0));
    EXPECT_EQ(&glyph_set(-1), &glyph_set(n - 1));
}

TEST(GlyphSets, SetsPastTheClassicOnesHoldNoControlCodes)
{
    // A control code in a file is read as a command by viewers; the added sets
    // keep to glyphs any file can hold.
    for (int i = 7; i < glyph_set_count(); ++i)
        for (std::uint8_t g : glyph_set(i))
            EXPECT_GE(g, 0x20) << "set " << i + 1;
}

std::uint8_t byte(const char* utf8_glyph)
{
    // The one CP437 byte of a glyph written in UTF-8.
    char32_t cp = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8_glyph);
    if (*p < 0x80) cp = *p;
    else if (*p < 0xE0) cp = (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    else cp = (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return static_cast<std::uint8_t>(unicode_to_cp437(cp));
}

TEST(Mirror, LeftRightPairs)
{
    const char* pairs[][2] = {
        {"▌", "▐"}, {"┌", "┐"}, {"└", "┘"}, {"├", "┤"}, {"╔", "╗"}, {"╚", "╝"}, {"╠", "╣"},
        {"╒", "╕"}, {"╘", "╛"}, {"╞", "╡"}, {"╓", "╖"}, {"╙", "╜"}, {"╟", "╢"}, {"(", ")"},
        {"<", ">"}, {"[", "]"}, {"{", "}"}, {"/", "\\"}, {"►", "◄"}, {"«", "»"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(mirror_left_right(byte(a)), byte(b)) << a;
        EXPECT_EQ(mirror_left_right(byte(b)), byte(a)) << b;
    }
    for (const char* same : {"─", "│", "┼", "═", "║", "╬", "┬", "┴", "▀", "▄", "█", "A"})
        EXPECT_EQ(mirror_left_right(byte(same)), byte(same)) << same;
}

TEST(Mirror, TopBottomPairs)
{
    const char* pairs[][2] = {
        {"▀", "▄"}, {"┌", "└"}, {"┐", "┘"}, {"┬", "┴"}, {"╔", "╚"}, {"╗", "╝"}, {"╦", "╩"},
        {"╒", "╘"}, {"╕", "╛"}, {"╤", "╧"}, {"╓", "╙"}, {"╖", "╜"}, {"╥", "╨"}, {"▲", "▼"},
        {"/", "\\"}, {"⌠", "⌡"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(mirror_top_bottom(byte(a)), byte(b)) << a;
        EXPECT_EQ(mirror_top_bottom(byte(b)), byte(a)) << b;
    }
    for (const char* same : {"─", "│", "├", "┤", "╠", "╣", "▌", "▐", "(", "<"})
        EXPECT_EQ(mirror_top_bottom(byte(same)), byte(same)) << same;
}

TEST(Mirror, EveryGlyphFlippedTwiceIsItself)
{
    for (int g = 0; g < 256; ++g) {
        const auto b = static_cast<std::uint8_t>(g);
        EXPECT_EQ(mirror_left_right(mirror_left_right(b)), b) << g;
        EXPECT_EQ(mirror_top_bottom(mirror_top_bottom(b)), b) << g;
    }
}

// The colours a viewer draws in the upper and lower half of a cell: the
// foreground where the glyph has ink, the background elsewhere; without iCE
// the background is 0-7 and bit 7 blinks.
HalfCell drawn(GlyphCell c, bool ice)
{
    const int fg = c.attr & 0x0F;
    const int bg = ice ? c.attr >> 4 : (c.attr >> 4) & 7;
    switch (c.glyph) {
    case 0xDB: return {fg, fg};
    case 0xDF: return {fg, bg};
    case 0xDC: return {bg, fg};
    case ' ': return {bg, bg};
    default: ADD_FAILURE() << "glyph " << int(c.glyph); return {-1, -1};
    }
}

TEST(HalfBlock, EveryPairOfHalvesIsDrawnAsSet)
{
    for (bool ice : {false, true})
        for (int upper = 0; upper < 16; ++upper)
            for (int lower = 0; lower < 16; ++lower) {
                const GlyphCell c = compose({upper, lower}, ice);
                SCOPED_TRACE("ice " + std::to_string(ice) + " upper " + std::to_string(upper) + " lower " +
                             std::to_string(lower));
                if (!ice) {
                    EXPECT_LT(c.attr, 0x80) << "nothing blinks";
                }
                const bool both_bright = upper >= 8 && lower >= 8 && upper != lower;
                const HalfCell want = !ice && both_bright ? HalfCell{upper, lower & 7} : HalfCell{upper, lower};
                EXPECT_EQ(drawn(c, ice), want);
                EXPECT_EQ(halves(c, ice), want);
            }
}

TEST(HalfBlock, ABrightLowerHalfWithoutIceSwapsTheHalves)
{
    EXPECT_EQ(compose({1, 14}, false), (GlyphCell{0xDC, 0x1E}));  // ▄ yellow on blue
    EXPECT_EQ(compose({1, 14}, true), (GlyphCell{0xDF, 0xE1}));   // ▀ blue on bright yellow
    EXPECT_EQ(compose({14, 1}, false), (GlyphCell{0xDF, 0x1E}));
}

TEST(HalfBlock, SettingOneHalfKeepsTheOther)
{
    const GlyphCell blank{' ', 0x40};  // red background: both halves red
    EXPECT_EQ(set_half(blank, false, 15, false), (GlyphCell{0xDF, 0x4F}));  // white over red
    EXPECT_EQ(set_half(blank, true, 15, false), (GlyphCell{0xDC, 0x4F}));   // red over white
    EXPECT_EQ(set_half(set_half(blank, true, 15, false), false, 15, false), (GlyphCell{0xDB, 0x0F}));
    // A letter's ink is not a half: the cell takes its background for both.
    EXPECT_EQ(set_half({'A', 0x1F}, false, 4, false), (GlyphCell{0xDF, 0x14}));
}

}  // namespace
}  // namespace tap
