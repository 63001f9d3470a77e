// The frame writer on a terminal that does not read UTF-8: not one byte from
// 0x80 up, box and line glyphs in the terminal's line-drawing set (switched
// on and off around them), everything else an ASCII stand-in; played on an
// 8-bit libvterm, where 0x80-0x9F would be controls.
#include "terminal/framewriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/terminal/framewriter_support.h"

namespace tap::test {
namespace {

constexpr const char* xterm_acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr const char* linux_acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// The bytes that change cell (1,1) of a blank page to `byte`, with the
// cursor left just after it: the glyph and nothing else.
std::string one_glyph(const Glyphs& glyphs, unsigned char byte)
{
    FrameWriter writer(xterm_codes(), ColorDepth::colors256, glyphs);
    vscreen page = blank_page(0x07);
    std::string out;
    writer.write({.page = page}, {}, out);
    page[0] = byte;
    out.clear();
    writer.write({.page = page, .cursor_x = 2}, {}, out);
    return out;
}

TEST(FrameWriterAscii, EachGlyphGoesOutInAsciiOrTheLineDrawingSet)
{
    struct Case {
        unsigned char byte;
        const char* acsc;
        std::string bytes;
    };
    const std::string in = "\033(0", out = "\033(B";
    const Case cases[] = {
        {0xC9, xterm_acsc, in + "l" + out},  // ╔, double lines drawn single
        {0xCD, xterm_acsc, in + "q" + out},  // ═
        {0xB3, xterm_acsc, in + "x" + out},  // │
        {0xC5, xterm_acsc, in + "n" + out},  // ┼
        {0xB1, xterm_acsc, in + "a" + out},  // ▒
        {0xDB, xterm_acsc, "#"},             // █: xterm's set has no block
        {0xDB, linux_acsc, in + "0" + out},
        {0xC9, "", "+"},                     // no line-drawing set
        {0xCD, "", "="},
        {0xBA, "", "|"},
        {0x82, xterm_acsc, "e"},             // é
        {0x9B, xterm_acsc, "c"},             // ¢, whose byte is CSI on an 8-bit terminal
        {0x9D, xterm_acsc, "Y"},             // ¥, OSC
        {0x9C, xterm_acsc, "L"},             // £, ST
        {0x01, xterm_acsc, "o"},             // ☺
        {0x1A, xterm_acsc, ">"},             // →
        {0x7F, xterm_acsc, "^"},             // ⌂
        {'A', xterm_acsc, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.byte) + " acsc " + c.acsc);
        EXPECT_EQ(one_glyph(ascii_glyphs(c.acsc), c.byte), c.bytes);
    }
}

// A row of box glyphs goes out in one stretch of the line-drawing set.
TEST(FrameWriterAscii, ARunOfLineGlyphsSwitchesTheSetOnceEachWay)
{
    FrameWriter writer(xterm_codes(), ColorDepth::colors256, ascii_glyphs(xterm_acsc));
    vscreen page = blank_page(0x07);
    std::string out;
    writer.write({.page = page}, {}, out);
    put(page, 1, 1, "\xC9\xCD\xCD\xBB ok \xC8\xBC", 0x07);
    out.clear();
    writer.write({.page = page, .cursor_x = 11}, {}, out);
    EXPECT_EQ(out, "\033(0lqqk\033(B ok \033(0mj\033(B");
}

// libvterm's pictures of the DEC line-drawing characters.
char32_t line_drawing_shown(char c)
{
    switch (c) {
    case 'a': return U'\u2592';
    case 'j': return U'\u2518';
    case 'k': return U'\u2510';
    case 'l': return U'\u250C';
    case 'm': return U'\u2514';
    case 'n': return U'\u253C';
    case 'q': return U'\u2500';
    case 't': return U'\u251C';
    case 'u': return U'\u2524';
    case 'v': return U'\u2534';
    case 'w': return U'\u252C';
    case 'x': return U'\u2502';
    default: return static_cast<char32_t>(c);
    }
}

// A run of one glyph on a terminal without UTF-8: a line or shade glyph goes
// out whole in the line-drawing set, never repeated there; an ASCII stand-in
// goes once and then repeated.
TEST(FrameWriterAscii, OnlyStandInsOutsideTheLineDrawingSetAreRepeated)
{
    struct Case {
        unsigned char byte;
        std::string bytes;
    };
    const std::string in = "\033(0", out = "\033(B";
    const Case cases[] = {
        {0xCD, in + std::string(12, 'q') + out},  // ═
        {0xB1, in + std::string(12, 'a') + out},  // ▒
        {0xDB, "#" + csi("11b")},                 // █, a stand-in
        {'x', "x" + csi("11b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.byte));
        const Glyphs glyphs = ascii_glyphs(xterm_acsc);
        FrameWriter writer(xterm_codes(), ColorDepth::colors256, glyphs);
        Terminal term(page_rows, page_cols, false);
        vscreen page = blank_page(0x07);
        std::string bytes;
        writer.write({.page = page}, {}, bytes);
        term.feed(bytes);
        put(page, 1, 1, std::string(12, static_cast<char>(c.byte)), 0x07);
        bytes.clear();
        writer.write({.page = page, .cursor_x = 13}, {}, bytes);
        term.feed(bytes);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(repeats_in(bytes).doubtful, "");
        const Glyph& g = glyphs[c.byte];
        for (int col = 0; col < 12; ++col)
            EXPECT_EQ(term.at(0, col).glyph, g.line_drawing ? line_drawing_shown(g.bytes[0]) : static_cast<char32_t>(g.bytes[0]))
                << "column " << col + 1;
    }
}

// Random pages of all 256 bytes in changing colours (so colour resets fall
// inside runs of line glyphs): nothing from 0x80 up is ever sent, and the
// 8-bit terminal shows each cell's stand-in or line glyph.
TEST(FrameWriterAscii, RandomFramesSendNoHighByteAndShowTheirGlyphs)
{
    const Glyphs glyphs = ascii_glyphs(xterm_acsc);
    FrameWriter writer(xterm_codes(), ColorDepth::colors16, glyphs);
    Terminal term(page_rows, page_cols, false);
    std::uint32_t seed = 4242;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    const unsigned char attrs[] = {0x07, 0x0F, 0x1F, 0x8C, 0x4E};
    vscreen page = blank_page(0x07);
    for (int frame = 0; frame < 200; ++frame) {
        const int cells = frame % 10 == 0 ? page_cols * page_rows : 1 + rnd(40);
        for (int n = 0; n < cells; ++n) {
            const int at = frame % 10 == 0 ? 2 * n : cell_offset(1 + rnd(page_cols), 1 + rnd(page_rows));
            page[at] = static_cast<unsigned char>(rnd(2) ? 0xB0 + rnd(48) : rnd(256));
            page[at + 1] = attrs[rnd(5)];
        }
        std::string out;
        writer.write({.page = page, .cursor_x = 1 + rnd(page_cols), .cursor_y = 1 + rnd(page_rows)}, {}, out);
        for (const char b : out)
            ASSERT_LT(static_cast<unsigned char>(b), 0x80) << "frame " << frame;
        ASSERT_EQ(repeats_in(out).doubtful, "") << "frame " << frame;
        term.feed(out);
        for (int r = 0; r < page_rows; ++r)
            for (int c = 0; c < page_cols; ++c) {
                if (r == page_rows - 1 && c == page_cols - 1)
                    continue;
                const Glyph& g = glyphs[page[cell_offset(c + 1, r + 1)]];
                const char32_t want = g.line_drawing ? line_drawing_shown(g.bytes[0]) : static_cast<char32_t>(g.bytes[0]);
                ASSERT_EQ(term.at(r, c).glyph, want) << "frame " << frame << " at " << r + 1 << "," << c + 1;
            }
    }
}

}  // namespace
}  // namespace tap::test
