// Reading one UTF-8 character: valid forms give their code point and length,
// everything else length 0.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tap {
namespace {

// A len of 0 marks bytes that must be refused; cp is then a filler.
struct Case {
    const char* name;
    std::string bytes;
    char32_t cp;
    std::size_t len;
};

TEST(Utf8, OneCharacterAtTheFront)
{
    // The rows sit on both sides of each limit. E2 95 94 gives 0x2000 + 0x540 + 0x14 = 0x2554. E0
    // 9F BF would be 0x7FF, which fits in two bytes, so it is overlong, and F4 90 80 80 would be
    // 0x110000. The NUL is built by count because a literal would end at it and give an empty
    // string.
    const Case cases[] = {
        {"ascii", "A", U'A', 1},
        {"nul", std::string(1, '\0'), 0, 1},
        {"two bytes, lowest", "\xC2\x80", 0x80, 2},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"three bytes, lowest", "\xE0\xA0\x80", 0x800, 3},
        {"three bytes", "\xE2\x95\x94", 0x2554, 3},
        {"last before surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        {"first after surrogates", "\xEE\x80\x80", 0xE000, 3},
        {"four bytes, lowest", "\xF0\x90\x80\x80", 0x10000, 4},
        {"highest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"followed by more", "\xC3\xA9xyz", 0xE9, 2},
        {"stray continuation", "\x80", 0, 0},
        {"overlong two bytes", "\xC0\x80", 0, 0},
        {"overlong C1", "\xC1\xBF", 0, 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0, 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"lead F5", "\xF5\x80\x80\x80", 0, 0},
        {"lead FF", "\xFF", 0, 0},
        {"cut off", "\xE2\x95", 0, 0},
        {"wrong continuation", "\xE2\x41\x94", 0, 0},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        const Utf8Char got = utf8_at(c.bytes, 0);
        EXPECT_EQ(got.len, c.len) << c.name;
        if (c.len != 0) {
            EXPECT_EQ(got.cp, c.cp) << c.name;
        }
    }
}

TEST(Utf8, AtAnOffsetAndPastTheEnd)
{
    // The a is byte 0 and the three-byte character takes bytes 1 to 3, so offset 4 is the end of
    // the text, where the answer is length 0 and not an error.
    const std::string text = "a\xE2\x95\x94";
    EXPECT_EQ(utf8_at(text, 1).cp, 0x2554u);
    EXPECT_EQ(utf8_at(text, 2).len, 0u);  // inside the character
    EXPECT_EQ(utf8_at(text, 4).len, 0u);
}

TEST(Utf8, LengthFromTheLeadByte)
{
    // C0 and C1 could only start overlong forms, and F5 and up only values past U+10FFFF, so they
    // count as no lead, like the continuation bytes 80 to BF.
    const struct {
        unsigned char lead;
        std::size_t len;
    } cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2}, {0xDF, 2},
                 {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8_lead_length(c.lead), c.len) << static_cast<int>(c.lead);
}

// Empty text is valid, although reading a character from it gives length 0. The 0x82 is a
// continuation byte without a lead, and the final C3 lacks its second byte.
TEST(Utf8, WholeText)
{
    EXPECT_TRUE(is_utf8(""));
    EXPECT_TRUE(is_utf8("plain.ans"));
    EXPECT_TRUE(is_utf8("caf\xC3\xA9.ans"));
    EXPECT_FALSE(is_utf8("caf\x82.ans"));
    EXPECT_FALSE(is_utf8("end\xC3"));
}

}  // namespace
}  // namespace tap
