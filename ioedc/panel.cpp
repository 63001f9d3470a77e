/*
 * Draws a panel text over the saved screen and reads a two-digit hexadecimal choice, with bback
 * and bfore left on the panel colours.
 */
#include "ioedc/panel.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "iolib/getstring.h"
#include "iolib/pagebuf.h"

namespace tap {

void panel_colors()
{
    bback = 7;
    bfore = 1;
}

void bwrite_panel(int b, const PanelText& panel)
{
    for (size_t i = 0; i < panel.rows.size(); ++i)
        bwrite(b, panel.column, panel.top + static_cast<int>(i), panel.rows[i].c_str());
}

void open_panel(const PanelText& panel)
{
    savescreen(1);
    savescreen(0);
    panel_colors();
    bwrite_panel(0, panel);
    restorescreen(0);
}

int hexfield(int y, const char* initial, int fallback, int* code)
{
    std::array<char, page_cols + 1> field{};
    std::strncpy(field.data(), initial, field.size() - 1);
    int col = 0;
    const int ended = getstring(26, y, &col, field.data(), 2);
    if (code != nullptr)
        *code = ended;
    // sscanf leaves value untouched when it finds no hex digit, so the fallback survives; a field
    // of "1F" gives 31.
    unsigned value = static_cast<unsigned>(fallback);
    std::sscanf(field.data(), "%x", &value);
    return static_cast<int>(value & 0xFF);
}

}  // namespace tap
