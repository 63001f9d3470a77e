#include "app/glyphbar.h"

#include <array>
#include <cstdio>
#include <string>

#include "ioedc/glyphsets.h"
#include "iolib/directvideo.h"
#include "iolib/screenrows.h"
#include "platform/textpage.h"

namespace tap {

namespace {

constexpr int bar_attr = 0x71;  // blue on light grey, as the function-key bar
constexpr int first_key = 11;   // column of the first key digit
constexpr int key_step = 4;     // "1░  "
constexpr const char* sets_hint = "Alt-, Alt-. set";

// Straight onto the page: a glyph such as 0x07 or 0x0A is a cell, never a
// control.
void put(int& col, const std::string& text, int attr)
{
    for (const char ch : text)
        cputchxy(col++, keyrow(), ch, attr);
}

}  // namespace

void glyph_bar(int set, int attr)
{
    const GlyphSet& glyphs = glyph_set(set);
    const std::string head = "Set " + std::to_string(set + 1) + "/" + std::to_string(glyph_set_count());
    int col = 1;
    put(col, head, bar_attr);
    put(col, std::string(static_cast<size_t>(first_key - col), ' '), bar_attr);
    for (int i = 0; i < 10; ++i) {
        put(col, std::string(1, static_cast<char>('0' + (i + 1) % 10)), bar_attr);
        put(col, std::string(1, static_cast<char>(glyphs[static_cast<size_t>(i)])), attr);
        put(col, std::string(key_step - 2, ' '), bar_attr);
    }
    const int hint = page_cols + 1 - static_cast<int>(std::string(sets_hint).size());
    put(col, std::string(static_cast<size_t>(hint - col), ' '), bar_attr);
    put(col, sets_hint, bar_attr);
}

}  // namespace tap
