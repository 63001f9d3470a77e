#include "ansifile/encoder.h"

#include <cstring>

namespace tap {

namespace {

const char* row_at(const char* g, int i) { return g + static_cast<size_t>(i) * ws_stride; }

// Length of a row of text (NUL-terminated, at most 80) once the blanks on a
// black background are dropped from its end; the foreground and blink bit
// play no part.
int trimmed_length(const char* text, const char* attrs)
{
    int len = static_cast<int>(strnlen(text, 80));
    while (len > 0 && text[len - 1] == ' ' && (static_cast<unsigned char>(attrs[len - 1]) & 0x70) == 0)
        --len;
    return len;
}

// The last of rows 0..rows-1 that is not empty once trimmed, or -1.
int last_row(const char* text, const char* attrs, int rows)
{
    for (int i = rows - 1; i >= 0; --i)
        if (trimmed_length(row_at(text, i), row_at(attrs, i)) > 0)
            return i;
    return -1;
}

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
    const size_t at = static_cast<size_t>(i) * ws_stride;
    text[at + static_cast<size_t>(trimmed_length(text.data() + at, attrs.data() + at))] = '\0';
}

int saved_row_count(const grid& text, const grid& attrs) { return saved_row_count(text.data(), attrs.data(), saved_rows); }

int saved_row_count(const char* text, const char* attrs, int rows) { return last_row(text, attrs, rows) + 1; }

std::string ansi_image(const grid& text, const grid& attrs)
{
    return ansi_image(text.data(), attrs.data(), saved_rows, false);
}

std::string ansi_image() { return ansi_image(screen, colormap); }

// Rows are trimmed as they are written, not on a copy: a canvas of thousands
// of rows is not copied to be saved.
std::string ansi_image(const char* text, const char* attrs, int rows, bool blink)
{
    const int last = last_row(text, attrs, rows);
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
