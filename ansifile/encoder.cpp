#include "ansifile/encoder.h"

#include <algorithm>
#include <cstring>

namespace tap {

namespace {

// Rows of width cells, stride bytes apart: a document's or the workspace's.
struct Rows {
    const char* text;
    const char* attrs;
    int width;

    const char* textrow(int i) const { return text + static_cast<size_t>(i) * static_cast<size_t>(width + 1); }
    const char* attrrow(int i) const { return attrs + static_cast<size_t>(i) * static_cast<size_t>(width + 1); }
};

Rows of(const grid& text, const grid& attrs) { return {text.data(), attrs.data(), page_cols}; }
Rows of(const Document& d) { return {d.text.data(), d.attrs.data(), d.width}; }

// Length of a row of text (NUL-terminated, at most width) once the blanks on
// a black background are dropped from its end; the foreground and blink bit
// play no part.
int trimmed_length(const char* text, const char* attrs, int width)
{
    int len = static_cast<int>(strnlen(text, static_cast<size_t>(width)));
    while (len > 0 && text[len - 1] == ' ' && (static_cast<unsigned char>(attrs[len - 1]) & 0x70) == 0)
        --len;
    return len;
}

// The last of rows 0..rows-1 that is not empty once trimmed, or -1.
int last_row(const Rows& g, int rows)
{
    for (int i = rows - 1; i >= 0; --i)
        if (trimmed_length(g.textrow(i), g.attrrow(i), g.width) > 0)
            return i;
    return -1;
}

std::string image(const Rows& g, int rows, bool canvas);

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
    text[at + static_cast<size_t>(trimmed_length(text.data() + at, attrs.data() + at, page_cols))] = '\0';
}

void ctrim(Document& d, int i) { d.textrow(i)[trimmed_length(d.textrow(i), d.attrrow(i), d.width)] = '\0'; }

int saved_row_count(const Document& d, int rows) { return last_row(of(d), rows) + 1; }

std::string ansi_image(const grid& text, const grid& attrs) { return image(of(text, attrs), saved_rows, false); }

std::string ansi_image() { return ansi_image(workspace(), saved_rows, false); }

std::string ansi_image(const Document& d, int rows, bool canvas) { return image(of(d), rows, canvas); }

namespace {

// Rows are trimmed as they are written, not on a copy: a canvas of thousands
// of rows is not copied to be saved.
std::string image(const Rows& g, int rows, bool canvas)
{
    const bool blink = canvas;
    const int last = canvas ? rows - 1 : last_row(g, rows);
    const auto length = [&](int i) {
        const int len = trimmed_length(g.textrow(i), g.attrrow(i), g.width);
        return canvas && i == last ? std::max(len, 1) : len;
    };
    std::string out;
    out.reserve(static_cast<size_t>(last + 1) * static_cast<size_t>(g.width) * 11 + 20);
    // In a canvas the cells before the first one written come back in
    // attribute 7 whatever they held, so the first written sets the opening
    // colour: saved again, the file is the same.
    int first = 0;
    if (canvas)
        while (first < last && length(first) == 0)
            ++first;
    auto lastcolor = static_cast<unsigned char>(g.attrrow(first)[0]);
    append_sgr(out, lastcolor, blink);
    for (int i = 0; i <= last; ++i) {
        const char* t = g.textrow(i);
        const char* a = g.attrrow(i);
        const int len = length(i);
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
        if (len < g.width)
            out += "\r\n";
    }
    // Black on black, blinking or not, would hide what the console shows next.
    if (lastcolor == 0 || (blink && lastcolor == 0x80))
        append_sgr(out, 7, blink);
    return out;
}

}  // namespace

}  // namespace tap
