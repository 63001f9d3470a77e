#pragma once
// Page images for the panel tests: a recognisable screen to open panels on,
// the image a panel should produce, and a readable first difference.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/cp437.h"
#include "platform/textpage.h"
#include "tests/support/page.h"
#include "tests/support/panel_lines.h"

namespace tap::test {

// Every byte of the page different from its neighbours, so a misplaced copy shows.
inline void fill_page_with_pattern()
{
    auto& page = videopage();
    for (int i = 0; i < page_bytes; ++i)
        page[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 37 + 11) & 0xFF);
}

inline void put_cell(vscreen& page, int x, int y, char ch, int attr)
{
    page[static_cast<size_t>(cell_offset(x, y))] = static_cast<unsigned char>(ch);
    page[static_cast<size_t>(cell_offset(x, y) + 1)] = static_cast<unsigned char>(attr);
}

inline void put_chars(vscreen& page, int x, int y, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        page[static_cast<size_t>(cell_offset(x + static_cast<int>(i), y))] = static_cast<unsigned char>(text[i]);
}

// A panel as the user reads it: rows of text written one under the other
// from one screen column, in code page 437 bytes.
struct Panel {
    int column;
    int top;
    std::vector<std::string> rows;
};

// The code page 437 bytes of text written in its glyphs.
inline std::string cp437(std::u32string_view text)
{
    std::string out;
    for (const char32_t glyph : text) {
        const int byte = unicode_to_cp437(glyph);
        if (byte < 0)
            throw std::invalid_argument("a glyph outside code page 437");
        out += static_cast<char>(byte);
    }
    return out;
}

inline Panel panel_of(const PanelLines& lines)
{
    Panel p{lines.column, lines.top, {}};
    for (const auto& row : lines.rows)
        p.rows.push_back(cp437(row));
    return p;
}

inline const Panel& boxset_text()
{
    static const Panel p = panel_of(boxset_lines());
    return p;
}

// One row of the special-character table: the group digit, then the sixteen
// codes of the group, 0x00 shown as 0x01.
inline std::string specchar_row(int first)
{
    char row[64];
    const auto c = [first](int k) { return first + k == 0 ? 0x01 : first + k; };
    std::snprintf(row, sizeof row, "\xBA%X  %c %c %c %c %c %c %c %c %c %c %c %c %c %c %c %c\xBA", first / 16, c(0), c(1),
                  c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), c(11), c(12), c(13), c(14), c(15));
    return row;
}

inline const Panel& specchar_text()
{
    static const Panel p = [] {
        Panel t = panel_of(specchar_head());
        for (const int first : {0x00, 0x10, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0})
            t.rows.push_back(specchar_row(first));
        for (const auto& row : specchar_tail().rows)
            t.rows.push_back(cp437(row));
        return t;
    }();
    return p;
}

inline const Panel& color_text()
{
    static const Panel p = panel_of(color_lines());
    return p;
}

inline const Panel& help_text()
{
    static const Panel p = panel_of(help_lines());
    return p;
}

// The panel's rows over a page, in blue on light grey.
inline vscreen with_panel(vscreen page, const Panel& panel)
{
    for (size_t r = 0; r < panel.rows.size(); ++r)
        for (size_t k = 0; k < panel.rows[r].size(); ++k)
            put_cell(page, panel.column + static_cast<int>(k), panel.top + static_cast<int>(r), panel.rows[r][k], 0x71);
    return page;
}

// The field editor's mode indicator, written where the settings put it.
inline void put_mode_indicator(vscreen& page) { put_chars(page, insertx, inserty, insert ? " INSERT    " : " OVERWRITE "); }

// "" when the pages are equal, else the first cell that differs.
inline std::string first_difference(const vscreen& got, const vscreen& want)
{
    for (int y = 1; y <= page_rows; ++y)
        for (int x = 1; x <= page_cols; ++x) {
            const auto at = static_cast<size_t>(cell_offset(x, y));
            if (got[at] != want[at] || got[at + 1] != want[at + 1]) {
                char msg[96];
                std::snprintf(msg, sizeof msg, "cell (%d,%d): char %02X attr %02X, want char %02X attr %02X", x, y,
                              got[at], got[at + 1], want[at], want[at + 1]);
                return msg;
            }
        }
    return "";
}

}  // namespace tap::test
