/*
 * Decodes by taking the length from the lead byte, then adding six bits for each continuation
 * byte. Validation repeats that step from one character to the next, and a length of 0 stops it.
 */
#include "platform/utf8.h"

namespace tap {

std::size_t utf8_lead_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

Utf8Char utf8_at(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return {};
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t len = utf8_lead_length(lead);
    if (len == 1)
        return {lead, 1};
    // at is below text.size() here, so the subtraction cannot wrap.
    if (len == 0 || len > text.size() - at)
        return {};
    // Keeps the lead's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    char32_t cp = lead & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80)
            return {};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Two-byte overlong forms need no test, as their leads 0xC0 and 0xC1 have length 0.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return {};
    return {cp, len};
}

bool is_utf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = utf8_at(text, at);
        if (c.len == 0)
            return false;
        at += c.len;
    }
    return true;
}

}  // namespace tap
