#include "platform/textpage.h"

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

}  // namespace tap

#include <algorithm>

namespace tap {

void scroll_page_up(vscreen& page, unsigned char attr)
{
    constexpr int row_bytes = page_cols * 2;
    std::copy(page.begin() + row_bytes, page.end(), page.begin());
    for (int i = page_bytes - row_bytes; i < page_bytes; i += 2) {
        page[i] = ' ';
        page[i + 1] = attr;
    }
}

}  // namespace tap
