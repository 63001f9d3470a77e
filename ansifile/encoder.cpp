#include "ansifile/encoder.h"

#include <cstring>

namespace tap {

namespace {

int row_length(const grid& text, int i) { return static_cast<int>(strnlen(text.data() + i * ws_stride, 80)); }

unsigned char attr_at(const grid& attrs, int i, int j) { return static_cast<unsigned char>(attrs[i * ws_stride + j]); }

}  // namespace

void append_sgr(std::string& out, int attrib, bool blink, bool end_blink)
{
    const int intensity = (attrib & 0x0F) > 7 ? 1 : 0;
    const int fore = colorcode[attrib & 7];
    const int back = colorcode[(attrib & 0x70) >> 4] + 10;
    out += "\x1b[";
    // Intensity 0 resets every mode, 1 does not: a blink in force is ended
    // by a reset first.
    if (end_blink && intensity == 1 && (attrib & 0x80) == 0)
        out += "0;";
    out += static_cast<char>('0' + intensity);
    if (blink && (attrib & 0x80) != 0)
        out += ";5";
    const char tail[] = {';', static_cast<char>('0' + fore / 10), static_cast<char>('0' + fore % 10), ';',
                         static_cast<char>('0' + back / 10), static_cast<char>('0' + back % 10), 'm'};
    out.append(tail, sizeof tail);
}

void ctrim(grid& text, const grid& attrs, int i)
{
    int len = row_length(text, i);
    while (len > 0 && text[i * ws_stride + len - 1] == ' ' && (attr_at(attrs, i, len - 1) & 0x70) == 0)
        --len;
    text[i * ws_stride + len] = '\0';
}

namespace {

int last_saved_row(const grid& trimmed)
{
    for (int i = saved_rows - 1; i >= 0; --i)
        if (trimmed[i * ws_stride] != '\0')
            return i;
    return -1;
}

grid trimmed_rows(const grid& text, const grid& attrs)
{
    grid trimmed = text;
    for (int i = 0; i < saved_rows; ++i)
        ctrim(trimmed, attrs, i);
    return trimmed;
}

}  // namespace

int saved_row_count(const grid& text, const grid& attrs) { return last_saved_row(trimmed_rows(text, attrs)) + 1; }

std::string ansi_image(const grid& text, const grid& attrs)
{
    const grid trimmed = trimmed_rows(text, attrs);
    const int last = last_saved_row(trimmed);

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

// The same steps as for the workspace, on rows of any number, trimmed in place
// of a copy: a canvas of thousands of rows is not copied to be written.
std::string ansi_image(const char* text, const char* attrs, int rows, bool blink)
{
    auto row_at = [](const char* g, int i) { return g + static_cast<size_t>(i) * ws_stride; };
    auto trimmed_length = [](const char* t, const char* a) {
        int len = static_cast<int>(strnlen(t, 80));
        while (len > 0 && t[len - 1] == ' ' && (static_cast<unsigned char>(a[len - 1]) & 0x70) == 0)
            --len;
        return len;
    };
    int last = -1;
    for (int i = rows - 1; i >= 0 && last < 0; --i)
        if (trimmed_length(row_at(text, i), row_at(attrs, i)) > 0)
            last = i;

    std::string out;
    out.reserve(static_cast<size_t>(last + 1) * 80 * 11 + 20);
    auto lastcolor = static_cast<unsigned char>(attrs[0]);
    append_sgr(out, lastcolor, blink);
    for (int i = 0; i <= last; ++i) {
        const char* t = row_at(text, i);
        const char* a = row_at(attrs, i);
        const int len = trimmed_length(t, a);
        for (int j = 0; j < len; ++j) {
            if (static_cast<unsigned char>(a[j]) != lastcolor) {
                const bool blinking = blink && (lastcolor & 0x80) != 0;
                lastcolor = static_cast<unsigned char>(a[j]);
                append_sgr(out, lastcolor, blink, blinking);
            }
            if (t[j] == '\n')
                out += "\r\n";
            else
                out.push_back(t[j]);
        }
        if (len < 80)
            out += "\r\n";
    }
    // Black on black, blinking or not, would hide what the console shows next.
    if (lastcolor == 0 || (blink && lastcolor == 0x80))
        append_sgr(out, 7, blink);
    return out;
}

}  // namespace tap
