/*
 * Gives the canvas image to the shared save prompt, with a question added when some cells hold
 * glyphs the file cannot keep.
 */
#include "app/canvassave.h"

#include "ansifile/encoder.h"
#include "ansifile/loadedfile.h"

namespace tap {

int rows_kept(const Canvas& c) { return c.rows; }

std::string unkept_question(const Canvas& c)
{
    const int n = unkept_cells(c);
    if (n == 0)
        return "";
    return ": " + std::to_string(n) + (n == 1 ? " cell holds a glyph" : " cells hold glyphs") +
           " no file keeps; look-alikes saved. Save it (Y/N)?";
}

std::optional<SaveOutcome> savecanvas(const Canvas& c, std::string_view infname, const LoadedFile& source,
                                      bool changed)
{
    const std::string image = canvas_image(c);
    // The row count is the canvas's own, not source's, as editing may have changed the height
    // since the load.
    return save_prompt(default_output_name(infname), image, rows_kept(c), source, changed, unkept_question(c));
}

}  // namespace tap
