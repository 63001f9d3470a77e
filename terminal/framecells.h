#pragma once
// What the frame writer's parts share: a cell as the terminal shows it, a
// place on the terminal, and the picture of the terminal the writer keeps
// (each cell as it should show and as it shows).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tap {

// A cell as the terminal shows it: glyph | face << 8. Glyphs that show the
// same are stored as one (NUL as a blank), and so are faces: attributes that
// map to the same colours, and for a blank those with the same background.
using Cell = std::uint32_t;
inline constexpr Cell unknown_cell = 0xFFFFFFFF;

// More bytes than any frame costs: a way there is none.
inline constexpr int impossible = INT_MAX / 4;

// A place on the terminal, from 0.
struct Pos {
    int row = -1;  // -1: not known (also just after the last column)
    int col = 0;
    bool operator==(const Pos&) const = default;
};

// The terminal's cells, rows x cols: what they should show and what they show.
struct Picture {
    int rows = 0, cols = 0;
    std::vector<Cell> want, shown;

    Cell* wanted(int row) { return want.data() + static_cast<std::ptrdiff_t>(row) * cols; }
    const Cell* wanted(int row) const { return want.data() + static_cast<std::ptrdiff_t>(row) * cols; }
    Cell* showing(int row) { return shown.data() + static_cast<std::ptrdiff_t>(row) * cols; }
    const Cell* showing(int row) const { return shown.data() + static_cast<std::ptrdiff_t>(row) * cols; }
};

}  // namespace tap
