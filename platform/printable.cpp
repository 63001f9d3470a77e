#include "platform/printable.h"

#include "platform/codeset.h"
#include "platform/utf8.h"

namespace tap {

namespace {

void escape_byte(ByteSink& out, unsigned char b)
{
    constexpr char hex[] = "0123456789abcdef";
    out.put('\\');
    out.put('x');
    out.put(hex[b >> 4]);
    out.put(hex[b & 0x0F]);
}

// The Unicode controls that reorder the text around them: the embeddings and
// overrides U+202A-U+202E and the isolates U+2066-U+2069. Shown as they are,
// they would make a name read as another (and the words after it too).
bool is_bidi_control(char32_t cp) { return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069); }

}  // namespace

void put_printable(ByteSink& out, std::string_view name)
{
    size_t at = 0;
    while (at < name.size()) {
        const auto b = static_cast<unsigned char>(name[at]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                escape_byte(out, b);
            else
                out.put(static_cast<char>(b));
            ++at;
            continue;
        }
        const Utf8Char c = utf8_at(name, at);
        const size_t len = c.len;
        if (len == 0 || c.cp < 0xA0 || is_bidi_control(c.cp) || !terminal_utf8()) {
            // Not UTF-8, a C1 control, a bidirectional control, or a terminal
            // that would read the bytes one by one (some as controls): each
            // byte escaped.
            const size_t n = len == 0 ? 1 : len;
            for (size_t i = 0; i < n; ++i)
                escape_byte(out, static_cast<unsigned char>(name[at + i]));
            at += n;
            continue;
        }
        out.put(name.substr(at, len));
        at += len;
    }
}

std::string printable_name(std::string_view name)
{
    return bytes_of([&](ByteSink& out) { put_printable(out, name); });
}

}  // namespace tap
