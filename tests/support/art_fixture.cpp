/*
 * Builds test art as a byte string: a callback gives each cell, and a colour sequence is written
 * only where the attribute changes. The SAUCE tail is made separately and goes after the art,
 * whose byte count it needs.
 */
#include "tests/support/art_fixture.h"

#include <array>
#include <string_view>

namespace tap::test {

namespace {

constexpr std::array<int, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

std::string sgr(unsigned char attr)
{
    // The leading 0 resets bold and blink left by the cell before. Attribute 0x1E gives
    // ESC[0;1;33;44m: bold, PC colour 6 as 33, PC colour 1 as 44.
    std::string s = "\x1b[0;";
    if (attr & 0x08)
        s += "1;";
    if (attr & 0x80)
        s += "5;";
    return s + std::to_string(30 + ansi_of_pc[attr & 7]) + ";" + std::to_string(40 + ansi_of_pc[(attr >> 4) & 7]) + "m";
}

void put16(std::string& rec, size_t at, int v)
{
    // Low byte first: 300 is stored as 0x2C, 0x01.
    rec[at] = static_cast<char>(v & 0xFF);
    rec[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::string drawn_glyphs()
{
    // The length is given because the leading NUL would otherwise end the string.
    constexpr std::string_view controls("\x00\x07\x08\x09\x0a\x0d\x1a\x1b", 8);
    std::string g;
    for (int b = 1; b < 256; ++b)
        if (controls.find(static_cast<char>(b)) == std::string_view::npos)
            g += static_cast<char>(b);
    return g;
}

}  // namespace

std::string cell_art(int rows, const std::function<ArtCell(int row, int col)>& cell, int cols)
{
    std::string art;
    // No attribute equals -1, so the first cell always gets its colours.
    int last = -1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const ArtCell a = cell(r, c);
            if (a.attr != last)
                art += sgr(a.attr);
            last = a.attr;
            art += static_cast<char>(a.glyph);
        }
    }
    return art;
}

std::string sauce_tail_for(size_t art_bytes, int rows, bool ice, int cols)
{
    std::string rec(128, '\0');
    rec.replace(0, 7, "SAUCE00");
    rec.replace(7, 75, std::string(75, ' '));  // title, author, group
    rec.replace(7, 11, "Export test");
    rec.replace(82, 8, "20261221");
    for (int i = 0; i < 4; ++i)
        rec[90 + static_cast<size_t>(i)] = static_cast<char>((art_bytes >> (8 * i)) & 0xFF);
    rec[94] = 1;  // character data
    rec[95] = 1;  // ANSi
    put16(rec, 96, cols);
    put16(rec, 98, rows);
    rec[105] = ice ? 1 : 0;
    return '\x1a' + rec;
}

ArtCell every_attribute(int row, int col)
{
    static const std::string glyphs = drawn_glyphs();
    // Attributes repeat after 256 cells, but on other glyphs: cell 0 takes glyph 0, cell 256 (row
    // 3, column 16) glyph 59 of 248.
    const int n = row * 80 + col;
    return {static_cast<unsigned char>(glyphs[static_cast<size_t>(n * 7 + row) % glyphs.size()]),
            static_cast<unsigned char>(n % 256)};
}

}  // namespace tap::test
