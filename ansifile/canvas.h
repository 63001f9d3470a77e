#pragma once
// Canvas mode's artwork: a document of any height from canvas_min_rows to
// canvas_max_rows, loaded whole and saved whole with its SAUCE record.
#include <string>

#include "ansifile/document.h"
#include "ansifile/loadedfile.h"

namespace tap {

inline constexpr int canvas_min_rows = 25;
inline constexpr int canvas_max_rows = 9999;

using Canvas = Document;

// rows blank rows, within the canvas's bounds.
Canvas blank_canvas(int rows = canvas_min_rows);

// The whole file rendered into a canvas as tall as it needs (positions count
// from the canvas top; nothing scrolls off), its SAUCE record kept. Its
// height: down to the last row drawn on, or the SAUCE height when larger,
// within the bounds. A file that cannot be opened gives a blank canvas.
Canvas load_canvas(const std::string& path);

// The same, and in source what a save over that file asks about, taken from
// the one open and read: which file it was (device and inode at the open)
// and what of it the canvas does not hold (rows past the limit, counted in
// rows, bytes after the Ctrl-Z that are not the SAUCE tail). Nothing is
// known of a file that cannot be opened (missing, unreadable, not a regular
// file).
Canvas load_canvas(const std::string& path, LoadedFile& source);

// The bytes of the saved file: every row up to the last non-empty one in the
// workspace writer's format plus blink (SGR 5), then the SAUCE tail if any.
std::string canvas_image(const Canvas& c);

}  // namespace tap
