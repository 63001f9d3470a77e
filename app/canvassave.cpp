#include "app/canvassave.h"

#include "ansifile/loadedfile.h"

namespace tap {

int rows_kept(const Canvas& c) { return c.rows; }

std::optional<SaveOutcome> savecanvas(const Canvas& c, std::string_view infname, const LoadedFile& source,
                                      bool changed)
{
    const std::string image = canvas_image(c);
    return save_prompt(default_output_name(infname), image, rows_kept(c), source, changed);
}

}  // namespace tap
