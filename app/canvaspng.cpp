/*
 * Draws the canvas as a PNG in memory, hands it to the safe writer and turns each outcome into a
 * sentence cut to the status line's width. An empty name or an empty image ends it before the disk
 * is touched.
 */
#include "app/canvaspng.h"

#include "ansifile/filename.h"
#include "ansifile/pngimage.h"
#include "saving/safewrite.h"

namespace tap {

namespace {

// words, then as much of the end of name as fits in width ("..." where the
// start is left out).
std::string said(const std::string& words, const std::string& name, int width)
{
    // Unsigned: words longer than width would wrap room to a huge value and nothing would be cut.
    const size_t room = static_cast<size_t>(width) - words.size();
    if (name.size() <= room)
        return words + name;
    // With width 20 and "Wrote ", room is 14: the dots and the last 11 characters of name.
    return words + "..." + name.substr(name.size() - (room - 3));
}

}  // namespace

std::string writepng(const Canvas& c, const std::string& name, int width)
{
    if (name.empty())
        return "No PNG: no file name";
    const std::string png = png_name(name);
    const PngImage image = png_image(c);
    if (image.png.empty())
        return said("No PNG: ", image.error, width);
    switch (write_file_safely(name_to_path(png), image.png)) {
    case WriteResult::written: return said("Wrote ", png, width);
    case WriteResult::cant_create: return said("Can't create ", png, width);
    case WriteResult::cant_write: break;
    case WriteResult::cant_restore: return said("Can't write; old bytes kept in ", kept_copy(), width);
    }
    return said("Can't write ", png, width);
}

}  // namespace tap
