#pragma once
// The workspace: the text grid and the attribute grid, 25 rows of 81 bytes
// each (cell (r, c) is byte r * 81 + c), and the input file name.
#include <array>
#include <string>

#include "platform/textpage.h"

namespace tap {

inline constexpr int ws_stride = page_cols + 1;
inline constexpr int ws_bytes = page_rows * ws_stride;
using grid = std::array<char, ws_bytes>;

extern grid screen;       // text rows, each a NUL-terminated string
extern grid colormap;     // PC text attributes, parallel to screen
extern std::string infname;  // the input name as start-up and the loader left it

inline char* row(grid& g, int r) { return g.data() + r * ws_stride; }

}  // namespace tap
