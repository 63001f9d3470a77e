#pragma once
// The bytes of an ANSI screen file, computed from the workspace grids and
// nothing else: the writer saves them, and so can anything that must save
// without asking.
#include <array>
#include <string>

#include "ansifile/document.h"
#include "ansifile/workspace.h"
#include "platform/bytesink.h"

namespace tap {

inline constexpr int saved_rows = 22;  // rows 0-21 are written

// ANSI colour number for PC colours 0-7.
inline constexpr std::array<int, 8> colorcode = {30, 34, 32, 36, 31, 35, 33, 37};

// SGR(attrib): "\033[%d;%d;%dm" with intensity, foreground and background;
// always 10 bytes. The blink bit is not encoded, unless blink is asked for:
// then bit 7 adds the parameter 5 after the intensity (ESC[1;5;37;44m), and
// end_blink (the attribute before it blinked) makes a bright colour without
// blink reset first (ESC[0;1;37;44m), since intensity 1 leaves a blink on.
void append_sgr(std::string& out, int attrib, bool blink = false, bool end_blink = false);
void put_sgr(ByteSink& out, int attrib, bool blink = false, bool end_blink = false);

// Drops the blanks on a black background from the end of row i of text.
void ctrim(grid& text, const grid& attrs, int i);
void ctrim(Document& d, int i);  // of a document

// The file for rows 0-21: trimmed on a copy, an SGR sequence wherever the
// attribute changes, CR LF after every row shorter than 80 and for every
// line-feed cell, and a closing ESC[0;37;40m after a last attribute of 0.
std::string ansi_image(const grid& text, const grid& attrs);
// The same for rows 0..rows-1 of a document, CR LF after every row shorter
// than its width. In the canvas format every row is written, the last one at
// least to its first cell (so that a viewer without SAUCE sees every row),
// the opening sequence is the attribute of the first cell written, bit 7 is
// written as SGR 5 and ended as append_sgr says, and a last attribute of 0x80
// closes too.
std::string ansi_image(const Document& d, int rows, bool canvas);
// The same put into out. It reads no row past those both grids hold and
// allocates nothing: async-signal-safe.
void put_ansi_image(ByteSink& out, const Document& d, int rows, bool canvas);
// Room enough for that file: at most an SGR and a glyph for every cell of
// every row written.
size_t ansi_image_room(const Document& d, int rows, bool canvas);

// Glyphs whose bytes every viewer reads as controls (○ TAB, ◙ line feed,
// ♪ CR, → end of file, ← ESC): no file can hold them as glyphs, so the canvas
// format writes such a cell as the glyph most like it, which every viewer
// draws (look_alike: ○ as o, ◙ as ◘, ♪ as ♫, → as ►, ← as ◄; every other
// glyph as itself). The count of them in a document, which a save says first.
bool unkept_glyph(unsigned char glyph);
unsigned char look_alike(unsigned char glyph);
int unkept_cells(const Document& d);
// How many rows both grids of a document hold, at most rows: what may be
// read even of a document caught halfway through a change. Async-signal-safe.
int rows_held(const Document& d, int rows);
// How many rows the file for rows 0..rows-1 of a document holds: up to the
// last one not empty once trimmed, 0 when all are. Async-signal-safe.
int saved_row_count(const Document& d, int rows);
std::string ansi_image();  // of the workspace: screen and colormap

}  // namespace tap
