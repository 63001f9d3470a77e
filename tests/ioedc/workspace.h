#pragma once
// A workspace-shaped pair of grids for the drawing tool tests, and a legend
// that writes box characters of a set as plain letters. The text grid (25 rows
// of 81 bytes) lies between two guard rows of crosses: a tool that reads or
// writes above row 0 or below the grid meets box characters there, and
// comparing `cells` compares the guards too.
#include <string>
#include <string_view>
#include <vector>

#include "ioedc/boxchars.h"

namespace tap::test {

inline constexpr int wid = 80;
inline constexpr int lines = 22;
inline constexpr int stride = wid + 1;

// Legend: F - T ^ 7 | > < L + J stand for bul bh bhc bhlc bur bv blvc brvc
// bll bc blr; every other character stands for itself.
inline std::string drawn(std::string_view pattern, const BOXCHARS& s)
{
    std::string out;
    for (const char c : pattern) {
        switch (c) {
        case 'F': out += s.bul; break;
        case '-': out += s.bh; break;
        case 'T': out += s.bhc; break;
        case '^': out += s.bhlc; break;
        case '7': out += s.bur; break;
        case '|': out += s.bv; break;
        case '>': out += s.blvc; break;
        case '<': out += s.brvc; break;
        case 'L': out += s.bll; break;
        case '+': out += s.bc; break;
        case 'J': out += s.blr; break;
        default: out += c; break;
        }
    }
    return out;
}

inline constexpr char guard = static_cast<char>(0xC5);  // the cross of the single set

struct Workspace {
    std::vector<char> cells = std::vector<char>(27 * stride, guard);
    std::vector<char> attr = std::vector<char>(25 * stride, '\0');

    char* grid() { return cells.data() + stride; }
    const char* grid() const { return cells.data() + stride; }

    // Every editable row 80 characters of fill, every attribute distinct
    // enough to show a stray write.
    explicit Workspace(char fill = ' ')
    {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < stride; ++c) {
                at(r, c) = r < lines && c < wid ? fill : '\0';
                attr[static_cast<size_t>(r * stride + c)] = static_cast<char>(1 + (r * 7 + c) % 200);
            }
    }

    char& at(int r, int c) { return grid()[r * stride + c]; }
    char at(int r, int c) const { return grid()[r * stride + c]; }
    char& colour(int r, int c) { return attr[static_cast<size_t>(r * stride + c)]; }
    std::string row(int r, int from = 0, int n = wid) const
    {
        return std::string(grid() + r * stride + from, static_cast<size_t>(n));
    }
    void put(int r, int c, std::string_view s)
    {
        for (size_t i = 0; i < s.size(); ++i)
            at(r, c + static_cast<int>(i)) = s[i];
    }
};

}  // namespace tap::test
