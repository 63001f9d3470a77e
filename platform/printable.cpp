#include "platform/printable.h"

#include "platform/codeset.h"

namespace tap {

namespace {

void escape_byte(std::string& out, unsigned char b)
{
    constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 0x0F]);
}

// Length of the valid UTF-8 character starting at text[at], or 0.
size_t utf8_length(std::string_view text, size_t at, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t len = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (at + len > text.size())
        return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return len;
}

}  // namespace

std::string printable_name(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    size_t at = 0;
    while (at < name.size()) {
        const auto b = static_cast<unsigned char>(name[at]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                escape_byte(out, b);
            else
                out.push_back(static_cast<char>(b));
            ++at;
            continue;
        }
        char32_t cp = 0;
        const size_t len = utf8_length(name, at, cp);
        if (len == 0 || cp < 0xA0 || !terminal_utf8()) {
            // Not UTF-8, a C1 control, or a terminal that would read the
            // bytes one by one (some as controls): each byte escaped.
            const size_t n = len == 0 ? 1 : len;
            for (size_t i = 0; i < n; ++i)
                escape_byte(out, static_cast<unsigned char>(name[at + i]));
            at += n;
            continue;
        }
        out.append(name.substr(at, len));
        at += len;
    }
    return out;
}

}  // namespace tap
