// The presenter sends each page byte as its CP437 glyph: none of the 256 may
// reach the terminal as a control, and each must take exactly one column.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp437.h"

namespace tap {
namespace {

TEST(PresentedGlyphs, EveryByteIsAPrintableGlyphOneColumnWide)
{
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = cp437_to_unicode(static_cast<unsigned char>(b));
        EXPECT_GE(cp, 0x20u) << "byte " << b;
        EXPECT_NE(cp, 0x7Fu) << "byte " << b;
        EXPECT_FALSE(cp >= 0x80 && cp < 0xA0) << "byte " << b << " is a C1 control";
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << "byte " << b << " U+" << std::hex << int(cp);
    }
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace tap
