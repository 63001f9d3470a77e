#pragma once
// Page images for the panel tests: a recognisable screen to open panels on,
// the image a panel should produce, and a readable first difference.
#include <cstdio>
#include <string>
#include <string_view>

#include "ioedc/paneltext.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/textpage.h"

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

// The panel's rows over a page, in blue on light grey.
inline vscreen with_panel(vscreen page, const PanelText& panel)
{
    for (size_t r = 0; r < panel.rows.size(); ++r)
        for (size_t k = 0; k < panel.rows[r].size(); ++k)
            put_cell(page, panel.column + static_cast<int>(k), panel.top + static_cast<int>(r), panel.rows[r][k], 0x71);
    return page;
}

inline vscreen blank_page(int attr)
{
    vscreen page{};
    for (int y = 1; y <= page_rows; ++y)
        for (int x = 1; x <= page_cols; ++x)
            put_cell(page, x, y, ' ', attr);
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
