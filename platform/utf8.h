#pragma once
// Reading UTF-8: one character at a time, valid forms only.
#include <cstddef>
#include <string_view>

namespace tap {

struct Utf8Char {
    char32_t cp = 0;
    std::size_t len = 0;  // 0: the bytes at this point are no valid character
};

// The length of the character a byte starts: 1 below 0x80, 2 to 4 for a
// lead byte, 0 for a byte that cannot start one (a continuation byte, 0xC0,
// 0xC1, 0xF5 and above).
std::size_t utf8_lead_length(unsigned char lead);

// The character that starts at text[at]. Not valid: a byte that cannot lead,
// a missing or wrong continuation byte (also at the end of text), an overlong
// form, a surrogate, a code point past U+10FFFF.
Utf8Char utf8_at(std::string_view text, std::size_t at);

// True when all of text is valid UTF-8.
bool is_utf8(std::string_view text);

}  // namespace tap
