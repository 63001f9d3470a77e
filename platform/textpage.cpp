#include "platform/textpage.h"

#include <algorithm>

namespace tap {

namespace {
vscreen page{};
int border = 0;
bool bright = false;
}  // namespace

vscreen& videopage() { return page; }

int border_color() { return border; }
void set_border_color(int color) { border = color & 0x0F; }
bool bright_backgrounds() { return bright; }
void set_bright_backgrounds(bool on) { bright = on; }

void blank_cells(unsigned char* cells, int count, unsigned char attr)
{
    for (int k = 0; k < count; ++k) {
        cells[2 * k] = ' ';
        cells[2 * k + 1] = attr;
    }
}

void scroll_page_up(vscreen& page, unsigned char attr)
{
    constexpr int row_bytes = page_cols * 2;
    std::copy(page.begin() + row_bytes, page.end(), page.begin());
    blank_cells(page.data() + page_bytes - row_bytes, page_cols, attr);
}

}  // namespace tap
