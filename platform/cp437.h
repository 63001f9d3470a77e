#pragma once
// Code page 437 and Unicode.
#include <string>
#include <string_view>

namespace tap {

// The glyph of a CP437 byte, as a PC shows it (0x01 is ☺, 0x7F is ⌂, 0x00 a blank).
char32_t cp437_to_unicode(unsigned char byte);
// The CP437 byte for a typed code point, or -1 when CP437 has none.
// Code points below 0x80 map to themselves.
int unicode_to_cp437(char32_t cp);
// Text bytes as UTF-8 (bytes below 0x80 unchanged): for file names and messages.
std::string cp437_to_utf8(std::string_view bytes);
void append_utf8(std::string& out, char32_t cp);

}  // namespace tap
