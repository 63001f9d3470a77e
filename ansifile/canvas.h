#pragma once
// Canvas mode's artwork: a document of any height from canvas_min_rows to
// canvas_max_rows (a new one is canvas_new_rows tall), loaded whole and saved
// whole with its SAUCE record.
#include <string>

#include "ansifile/document.h"
#include "ansifile/loadedfile.h"
#include "ansifile/loader.h"
#include "platform/bytesink.h"

namespace tap {

inline constexpr int canvas_min_rows = 1;
inline constexpr int canvas_new_rows = 25;
inline constexpr int canvas_max_rows = 9999;
// A canvas is 1 to canvas_max_cols columns wide, 80 unless a file or the
// user says otherwise.
inline constexpr int canvas_min_cols = 1;
inline constexpr int canvas_max_cols = 255;

using Canvas = Document;

// rows blank rows of width cells, within the canvas's bounds; given a SAUCE
// record by keep_width.
Canvas blank_canvas(int rows = canvas_new_rows, int width = page_cols);

// A canvas of another width than 80 without a SAUCE record gets a new one
// giving its width, so that viewers and a later load see it.
void keep_width(Canvas& c);


// The whole file rendered into a canvas as tall as it needs (positions count
// from the canvas top; nothing scrolls off), as ANSI art viewers draw it: NUL
// a blank, TAB to the next multiple of 8 columns, ESC[2J a new blank canvas,
// conceal ignored, 256-colour and RGB colours the nearest VGA ones (iCE
// colours as the SAUCE flag says); its SAUCE record kept. Its width: a
// character file's record's, 1 to canvas_max_cols; else (no record, a width
// of 0 or past the limit, another data type) width; its lines wrap there.
// Its height: down to
// the last row drawn on (blanks count), or the SAUCE height when larger, at
// most canvas_max_rows; canvas_new_rows when nothing is drawn. A file that
// cannot be opened gives a blank canvas.
//
// With it, what a save over that file asks about, taken from the one open
// and read: which file it was (device and inode at the open) and what of it
// the canvas does not hold (rows past the limit, counted in rows, bytes
// after the Ctrl-Z that are not the SAUCE tail, a record's width it does not
// take or a data type other than character art), and how many colours were
// mapped. Nothing is known of a file that cannot be opened (missing,
// unreadable, not a regular file).
Loaded load_canvas(const std::string& path, int width = page_cols);

// The bytes of the saved file: every row in the workspace writer's format
// plus blink (SGR 5), the last row drawn even when blank so that a viewer
// sees the canvas's height, then the SAUCE tail if any.
std::string canvas_image(const Canvas& c);
// The same put into out, allocating nothing: async-signal-safe. It reads no
// more rows than both grids hold, whatever rows says.
void put_canvas_image(ByteSink& out, const Canvas& c);

// Nothing on the canvas but blanks on black: an emergency does not save it.
// Async-signal-safe, and as bounded as put_canvas_image.
bool canvas_empty(const Canvas& c);

}  // namespace tap
