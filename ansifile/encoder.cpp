#include "ansifile/encoder.h"

#include <cstring>

namespace tap {

namespace {

int row_length(const grid& text, int i) { return static_cast<int>(strnlen(text.data() + i * ws_stride, 80)); }

unsigned char attr_at(const grid& attrs, int i, int j) { return static_cast<unsigned char>(attrs[i * ws_stride + j]); }

}  // namespace

void append_sgr(std::string& out, int attrib)
{
    const int intensity = (attrib & 0x0F) > 7 ? 1 : 0;
    const int fore = colorcode[attrib & 7];
    const int back = colorcode[(attrib & 0x70) >> 4] + 10;
    const char seq[] = {'\x1b', '[', static_cast<char>('0' + intensity), ';',
                        static_cast<char>('0' + fore / 10), static_cast<char>('0' + fore % 10), ';',
                        static_cast<char>('0' + back / 10), static_cast<char>('0' + back % 10), 'm'};
    out.append(seq, sizeof seq);
}

void ctrim(grid& text, const grid& attrs, int i)
{
    int len = row_length(text, i);
    while (len > 0 && text[i * ws_stride + len - 1] == ' ' && (attr_at(attrs, i, len - 1) & 0x70) == 0)
        --len;
    text[i * ws_stride + len] = '\0';
}

std::string ansi_image(const grid& text, const grid& attrs)
{
    grid trimmed = text;
    for (int i = 0; i < saved_rows; ++i)
        ctrim(trimmed, attrs, i);
    int last = -1;
    for (int i = saved_rows - 1; i >= 0 && last < 0; --i)
        if (trimmed[i * ws_stride] != '\0')
            last = i;

    std::string out;
    out.reserve(static_cast<size_t>(last + 1) * 80 * 11 + 20);
    unsigned char lastcolor = attr_at(attrs, 0, 0);
    append_sgr(out, lastcolor);
    for (int i = 0; i <= last; ++i) {
        const int len = row_length(trimmed, i);
        for (int j = 0; j < len; ++j) {
            if (attr_at(attrs, i, j) != lastcolor) {
                lastcolor = attr_at(attrs, i, j);
                append_sgr(out, lastcolor);
            }
            const char c = trimmed[i * ws_stride + j];
            if (c == '\n')
                out += "\r\n";
            else
                out.push_back(c);
        }
        if (len < 80)
            out += "\r\n";
    }
    if (lastcolor == 0)
        append_sgr(out, 7);
    return out;
}

std::string ansi_image() { return ansi_image(screen, colormap); }

}  // namespace tap
