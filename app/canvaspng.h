#pragma once
// Alt-W in canvas mode: the canvas as it is now, drawn as a PNG beside its
// file (the file's name with .png in place of its extension).
#include <string>

#include "ansifile/canvas.h"

namespace tap {

// Writes the PNG for the canvas loaded as name; returns what to say on the
// status line, in at most width characters: where it went, or why it did
// not (a long name keeps its end).
std::string writepng(const Canvas& c, const std::string& name, int width);

}  // namespace tap
