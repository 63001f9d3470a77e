// The presenter sends each page byte as its CP437 glyph: none of the 256 may
// reach the terminal as a control, and each must take exactly one column.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp437.h"
#include "terminal/glyphs.h"
#include "platform/utf8.h"

namespace tap {
namespace {

TEST(PresentedGlyphs, EveryByteIsAPrintableGlyphOneColumnWide)
{
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const Glyphs sent = utf8_glyphs();
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = cp437_to_unicode(static_cast<unsigned char>(b));
        // What goes out is that glyph, whole, in UTF-8.
        const Utf8Char c = utf8_at(sent[b].bytes, 0);
        EXPECT_EQ(c.len, sent[b].bytes.size()) << "byte " << b;
        EXPECT_EQ(c.cp, cp) << "byte " << b;
        EXPECT_FALSE(sent[b].line_drawing) << "byte " << b;
        EXPECT_GE(cp, 0x20u) << "byte " << b;
        EXPECT_NE(cp, 0x7Fu) << "byte " << b;
        EXPECT_FALSE(cp >= 0x80 && cp < 0xA0) << "byte " << b << " is a C1 control";
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << "byte " << b << " U+" << std::hex << int(cp);
    }
    std::setlocale(LC_CTYPE, "C");
}

// Without UTF-8 every byte is one printable ASCII character; the box, line
// and shade glyphs come from the terminal's line-drawing set when it lists
// them with a printable character, and only then.
TEST(AsciiGlyphs, EveryByteIsOnePrintableAsciiCharacter)
{
    for (const char* acsc : {"", "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"}) {
        const Glyphs g = ascii_glyphs(acsc);
        for (int b = 0; b < 256; ++b) {
            ASSERT_EQ(g[b].bytes.size(), 1u) << "byte " << b;
            const auto c = static_cast<unsigned char>(g[b].bytes[0]);
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << b;
            if (b >= 0x20 && b < 0x7F) {
                EXPECT_EQ(g[b], (Glyph{std::string(1, static_cast<char>(b)), false})) << "byte " << b;
            }
        }
    }
}

TEST(AsciiGlyphs, LinesUseTheTerminalsSetWhereItHasOne)
{
    // ansi's set lists code page 437 bytes and controls: none of them may go out.
    const std::string ansi_acsc = "+\x10,\x11-\x18.\x19" "0\xdb`\x04" "a\xb1" "f\xf8g\xf1h\xb0j\xd9k\xbfl\xda"
                                  "m\xc0n\xc5o~p\xc4q\xc4r\xc4s_t\xc3u\xb4v\xc1w\xc2x\xb3y\xf3z\xf2{\xe3|\xd8}\x9c~\xfe";
    // A terminal whose set draws the corner with another character.
    const std::string odd_acsc = "lLqQ";
    struct Case {
        std::string acsc;
        unsigned char byte;
        Glyph glyph;
    };
    const std::string some = "llkkqqxx";  // no j: no lower right corner
    const Case cases[] = {
        {some, 0xDA, {"l", true}},     {some, 0xC9, {"l", true}},     {some, 0xCD, {"q", true}},
        {some, 0xBF, {"k", true}},     {some, 0xD9, {"+", false}},
        {odd_acsc, 0xC9, {"L", true}}, {odd_acsc, 0xC4, {"Q", true}},
        {ansi_acsc, 0xC9, {"+", false}}, {ansi_acsc, 0xB3, {"|", false}}, {ansi_acsc, 0xDB, {"#", false}},
        {"", 0xB0, {":", false}},      {"", 0xB2, {"#", false}},      {"", 0xC4, {"-", false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ascii_glyphs(c.acsc)[c.byte], c.glyph) << "byte " << int(c.byte) << " acsc " << c.acsc;
}

TEST(Utf8Glyphs, EachByteIsItsCodePage437GlyphInUtf8)
{
    const Glyphs g = utf8_glyphs();
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0x00, " "}, {0x01, "\u263A"}, {'A', "A"}, {0x7F, "\u2302"}, {0x9B, "\u00A2"}, {0xC9, "\u2554"}, {0xFF, "\u00A0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g[c.byte], (Glyph{c.utf8, false})) << int(c.byte);
}

}  // namespace
}  // namespace tap
