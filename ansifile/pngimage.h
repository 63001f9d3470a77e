#pragma once
// The canvas as a picture: the bytes the canvas writer saves, drawn by
// libansilove as ANSI art viewers draw them (the 8x16 VGA font, iCE colours
// as the SAUCE record says, the canvas's width in columns), encoded as PNG.
#include <string>

#include "ansifile/canvas.h"

namespace tap {

struct PngImage {
    std::string png;    // the PNG file's bytes; empty when it failed
    std::string error;  // why it failed (libansilove's words)
};

PngImage png_image(const Canvas& c);

// What an artwork's PNG is called: its name with .png in place of the
// extension of its last part, or added where it has none; a name that names
// a directory ("sub/", ".", "..") stays as it is, so a write to it fails
// instead of making a hidden "sub/.png".
std::string png_name(const std::string& name);

}  // namespace tap
