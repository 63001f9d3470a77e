#pragma once
// The bytes of an ANSI screen file, computed from the workspace grids and
// nothing else: the writer saves them, and so can anything that must save
// without asking.
#include <array>
#include <string>

#include "ansifile/workspace.h"

namespace tap {

inline constexpr int saved_rows = 22;  // rows 0-21 are written

// ANSI colour number for PC colours 0-7.
inline constexpr std::array<int, 8> colorcode = {30, 34, 32, 36, 31, 35, 33, 37};

// SGR(attrib): "\033[%d;%d;%dm" with intensity, foreground and background;
// always 10 bytes. The blink bit is not encoded.
void append_sgr(std::string& out, int attrib);

// Drops the blanks on a black background from the end of row i of text.
void ctrim(grid& text, const grid& attrs, int i);

// The file for rows 0-21: trimmed on a copy, an SGR sequence wherever the
// attribute changes, CR LF after every row shorter than 80 and for every
// line-feed cell, and a closing ESC[0;37;40m after a last attribute of 0.
std::string ansi_image(const grid& text, const grid& attrs);
std::string ansi_image();  // of screen and colormap

}  // namespace tap
