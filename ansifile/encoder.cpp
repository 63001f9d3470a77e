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

// The last row written: in the canvas format every row, else up to the last
// one not empty once trimmed (-1: none).
int last_written(const Rows& g, int rows, bool canvas) { return canvas ? rows - 1 : last_row(g, rows); }

// An SGR of at most 12 bytes and a glyph (a line feed is 2) a cell, and a
// row's end, for every row written, and two SGRs more.
size_t room_for(const Rows& g, int rows, bool canvas)
{
    return static_cast<size_t>(last_written(g, rows, canvas) + 1) * (static_cast<size_t>(g.width) * 14 + 2) + 24;
}

void put_image(ByteSink& out, const Rows& g, int rows, bool canvas);

}  // namespace

void put_sgr(ByteSink& out, int attrib, bool blink, bool end_blink)
{
    const int intensity = (attrib & 0x0F) > 7 ? 1 : 0;
    const int fore = colorcode[attrib & 7];
    const int back = colorcode[(attrib & 0x70) >> 4] + 10;
    out.put("\x1b[");
    // Intensity 0 resets every mode, 1 does not: a blink in force is ended
    // by a reset first.
    if (end_blink && intensity == 1 && (attrib & 0x80) == 0)
        out.put("0;");
    out.put(static_cast<char>('0' + intensity));
    if (blink && (attrib & 0x80) != 0)
        out.put(";5");
    const char tail[] = {';', static_cast<char>('0' + fore / 10), static_cast<char>('0' + fore % 10), ';',
                         static_cast<char>('0' + back / 10), static_cast<char>('0' + back % 10), 'm'};
    out.put(std::string_view(tail, sizeof tail));
}

void append_sgr(std::string& out, int attrib, bool blink, bool end_blink)
{
    out += bytes_of([&](ByteSink& sink) { put_sgr(sink, attrib, blink, end_blink); });
}

void ctrim(grid& text, const grid& attrs, int i)
{
    const size_t at = static_cast<size_t>(i) * ws_stride;
    text[at + static_cast<size_t>(trimmed_length(text.data() + at, attrs.data() + at, page_cols))] = '\0';
}

void ctrim(Document& d, int i) { d.textrow(i)[trimmed_length(d.textrow(i), d.attrrow(i), d.width)] = '\0'; }

int rows_held(const Document& d, int rows)
{
    if (d.width < 1 || rows < 1)
        return 0;
    const size_t held = std::min(d.text.size(), d.attrs.size()) / static_cast<size_t>(d.stride());
    return static_cast<int>(std::min(held, static_cast<size_t>(rows)));
}

int saved_row_count(const Document& d, int rows) { return last_row(of(d), rows_held(d, rows)) + 1; }

std::string ansi_image(const grid& text, const grid& attrs)
{
    const Rows g = of(text, attrs);
    return bytes_of([&](ByteSink& out) { put_image(out, g, saved_rows, false); }, room_for(g, saved_rows, false));
}

std::string ansi_image() { return ansi_image(workspace(), saved_rows, false); }

std::string ansi_image(const Document& d, int rows, bool canvas)
{
    return bytes_of([&](ByteSink& out) { put_ansi_image(out, d, rows, canvas); }, ansi_image_room(d, rows, canvas));
}

void put_ansi_image(ByteSink& out, const Document& d, int rows, bool canvas)
{
    if (d.width >= 1 && !d.text.empty() && !d.attrs.empty())
        put_image(out, of(d), rows_held(d, rows), canvas);
}

bool unkept_glyph(unsigned char glyph)
{
    return glyph == '\t' || glyph == '\n' || glyph == '\r' || glyph == 0x1A || glyph == 0x1B;
}

unsigned char look_alike(unsigned char glyph)
{
    switch (glyph) {
    case '\t': return 'o';    // ○ white circle
    case '\n': return 0x08;   // ◙ inverse white circle: ◘ inverse bullet
    case '\r': return 0x0E;   // ♪ note: ♫ two notes
    case 0x1A: return 0x10;   // → right arrow: ► right pointer
    case 0x1B: return 0x11;   // ← left arrow: ◄ left pointer
    default: return glyph;
    }
}

int unkept_cells(const Document& d)
{
    int n = 0;
    for (int r = 0; r < rows_held(d, d.rows); ++r) {
        const char* t = d.textrow(r);
        for (int c = 0; c < d.width; ++c)
            n += unkept_glyph(static_cast<unsigned char>(t[c])) ? 1 : 0;
    }
    return n;
}

size_t ansi_image_room(const Document& d, int rows, bool canvas)
{
    return room_for(of(d), rows_held(d, rows), canvas);
}

namespace {

// Rows are trimmed as they are written, not on a copy: a canvas of thousands
// of rows is not copied to be saved.
void put_image(ByteSink& out, const Rows& g, int rows, bool canvas)
{
    const bool blink = canvas;
    const int last = last_written(g, rows, canvas);
    const auto length = [&](int i) {
        const int len = trimmed_length(g.textrow(i), g.attrrow(i), g.width);
        return canvas && i == last ? std::max(len, 1) : len;
    };
    // In a canvas the cells before the first one written come back in
    // attribute 7 whatever they held, so the first written sets the opening
    // colour: saved again, the file is the same.
    int first = 0;
    if (canvas)
        while (first < last && length(first) == 0)
            ++first;
    auto lastcolor = static_cast<unsigned char>(g.attrrow(first)[0]);
    put_sgr(out, lastcolor, blink);
    for (int i = 0; i <= last; ++i) {
        const char* t = g.textrow(i);
        const char* a = g.attrrow(i);
        const int len = length(i);
        for (int j = 0; j < len; ++j) {
            if (static_cast<unsigned char>(a[j]) != lastcolor) {
                const bool blinking = blink && (lastcolor & 0x80) != 0;
                lastcolor = static_cast<unsigned char>(a[j]);
                put_sgr(out, lastcolor, blink, blinking);
            }
            if (canvas && unkept_glyph(static_cast<unsigned char>(t[j])))
                out.put(static_cast<char>(look_alike(static_cast<unsigned char>(t[j]))));  // a viewer would act on the byte
            else if (t[j] == '\n')
                out.put("\r\n");
            else
                out.put(t[j]);
        }
        if (len < g.width)
            out.put("\r\n");
    }
    // Black on black, blinking or not, would hide what the console shows next.
    if (lastcolor == 0 || (blink && lastcolor == 0x80))
        put_sgr(out, 7, blink);
}

}  // namespace

}  // namespace tap
