#include "app/canvaspng.h"

#include "ansifile/filename.h"
#include "ansifile/pngimage.h"
#include "saving/safewrite.h"

namespace tap {

std::string writepng(const Canvas& c, const std::string& name)
{
    if (name.empty())
        return "No PNG: the canvas has no file name";
    const std::string png = png_name(name);
    const PngImage image = png_image(c);
    if (image.png.empty())
        return "No PNG: " + image.error;
    switch (write_file_safely(name_to_path(png), image.png)) {
    case WriteResult::written: return "Wrote " + png;
    case WriteResult::cant_create: return "Can't create " + png;
    case WriteResult::cant_write: break;
    }
    return "Can't write " + png;
}

}  // namespace tap
