/*
 * Keeps the one page, the border colour and the background mode as file-level state, and does the
 * byte arithmetic for blanking, resizing and scrolling cells. At two bytes a cell, an 80-column
 * row takes 160 bytes.
 */
#include "platform/textpage.h"

#include <algorithm>

namespace tap {

namespace {
vscreen page{};
int border = 0;
bool bright = false;

std::size_t bytes_of(Geometry g) { return static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.cols) * 2; }
}  // namespace

TextPage::TextPage(Geometry g) : rows_(g.rows), cols_(g.cols), cells_(bytes_of(g), 0) {}

void TextPage::fill(unsigned char byte) { std::fill(cells_.begin(), cells_.end(), byte); }

void TextPage::reshape(Geometry g, unsigned char attr)
{
    // resize leaves old bytes at their old offsets, which mean other cells once the width changes,
    // so the whole page is blanked afterwards.
    cells_.resize(bytes_of(g));
    rows_ = g.rows;
    cols_ = g.cols;
    blank_cells(cells_.data(), rows_ * cols_, attr);
}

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
    const auto row_bytes = static_cast<std::ptrdiff_t>(page.cols()) * 2;
    // The ranges overlap; std::copy allows it because the destination starts before the source.
    std::copy(page.begin() + row_bytes, page.end(), page.begin());
    blank_cells(page.data() + page.size() - row_bytes, page.cols(), attr);
}

}  // namespace tap
