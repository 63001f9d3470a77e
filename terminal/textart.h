#pragma once
// PC text cells as text for today's terminals, to be shown with cat: each
// byte's UTF-8 glyph, each attribute in the colours the presenter gives it at
// a colour depth (the same tables), blink as SGR 5 or, with bright
// backgrounds (iCE colours), bit 7 as the bright half of the background.
// Every row ends in a reset and a newline, so none depends on the
// terminal's width to wrap.
#include <cstddef>
#include <string>

#include "terminal/palette.h"

namespace tap {

struct TextCells {
    const char* text = nullptr;   // rows of glyph bytes, stride apart
    const char* attrs = nullptr;  // their attributes, in the same layout
    int rows = 0;
    int cols = 0;
    size_t stride = 0;
    bool bright_backgrounds = false;
};

// depth: rgb, colors256 or colors16.
std::string text_art(const TextCells& cells, ColorDepth depth);

}  // namespace tap
