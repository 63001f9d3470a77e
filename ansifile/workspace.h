#pragma once
// The workspace: the default mode's document, page_rows rows of page_cols
// cells (the two grids of 25 rows of 81 bytes: cell (r, c) is byte r * 81 + c),
// and the input file name. The Parts' routines read and write its grids
// through two views, screen and colormap.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "ansifile/document.h"
#include "platform/textpage.h"

namespace tap {

inline constexpr int ws_stride = page_cols + 1;
inline constexpr int ws_bytes = page_rows * ws_stride;
using grid = std::array<char, ws_bytes>;  // a copy of one of the workspace's grids

// The default mode's document: its rows never change in number. At program
// start every byte of both grids is 0.
Document& workspace();

// One grid of the workspace document, under the name the Parts give it.
class GridView {
public:
    constexpr explicit GridView(std::vector<char> Document::*cells) : cells_(cells) {}

    char* data() const { return (workspace().*cells_).data(); }
    static constexpr size_t size() { return ws_bytes; }
    char& operator[](size_t i) const { return data()[i]; }
    char* begin() const { return data(); }
    char* end() const { return data() + ws_bytes; }
    void fill(char c) const { std::fill_n(data(), ws_bytes, c); }
    operator grid() const  // a copy of what it shows
    {
        grid g;
        std::copy_n(data(), ws_bytes, g.begin());
        return g;
    }
    friend bool operator==(const GridView& v, const grid& g) { return std::equal(g.begin(), g.end(), v.data()); }

private:
    std::vector<char> Document::*cells_;
};

inline constexpr GridView screen{&Document::text};     // text rows, each a NUL-terminated string
inline constexpr GridView colormap{&Document::attrs};  // PC text attributes, parallel to screen
extern std::string infname;  // the input name as start-up and the loader left it

inline char* row(const GridView& g, int r) { return g.data() + r * ws_stride; }

}  // namespace tap
