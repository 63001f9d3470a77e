#pragma once
// Canvas mode's artwork: a whole picture of 80 columns and any height from
// canvas_min_rows to canvas_max_rows, in grids with the workspace's row layout
// (ws_stride bytes a row, text rows NUL-terminated, attributes parallel).
#include <optional>
#include <string>
#include <vector>

#include "ansifile/loadedfile.h"
#include "ansifile/sauce.h"
#include "ansifile/workspace.h"

namespace tap {

inline constexpr int canvas_min_rows = 25;
inline constexpr int canvas_max_rows = 9999;

struct Canvas {
    int rows = 0;              // rows in use, canvas_min_rows..canvas_max_rows
    std::vector<char> text;    // rows * ws_stride bytes
    std::vector<char> attrs;   // rows * ws_stride bytes
    std::optional<Sauce> sauce;
    int file_rows = 0;         // rows the file's picture reached, those past the limit included

    // The file had more rows than canvas_max_rows.
    bool truncated() const { return file_rows > canvas_max_rows; }

    char* textrow(int r) { return text.data() + static_cast<size_t>(r) * ws_stride; }
    char* attrrow(int r) { return attrs.data() + static_cast<size_t>(r) * ws_stride; }
    // Grows with blank rows (attribute 7), or drops the last rows. Out of
    // memory, it throws std::bad_alloc with the canvas unchanged.
    void resize(int new_rows);
};

Canvas blank_canvas(int rows = canvas_min_rows);

// The whole file rendered into a canvas as tall as it needs (positions count
// from the canvas top; nothing scrolls off), its SAUCE record kept. Its
// height: down to the last row drawn on, or the SAUCE height when larger,
// within the bounds; more rows than canvas_max_rows set truncated. A file
// that cannot be opened gives a blank canvas.
Canvas load_canvas(const std::string& path);

// The same, and in source what a save over that file asks about, taken from
// the one open and read: which file it was (device and inode at the open)
// and what of it the canvas does not hold (rows past the limit, bytes after
// the Ctrl-Z that are not the SAUCE tail). Nothing is known of a file that
// cannot be opened (missing, unreadable, not a regular file).
Canvas load_canvas(const std::string& path, LoadedFile& source);

// The bytes of the saved file: every row up to the last non-empty one in the
// workspace writer's format plus blink (SGR 5), then the SAUCE tail if any.
std::string canvas_image(const Canvas& c);

}  // namespace tap
