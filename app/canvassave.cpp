#include "app/canvassave.h"

#include "ansifile/loadedfile.h"
#include "ansifile/workspace.h"
#include "saving/writer.h"

namespace tap {

int rows_kept(const Canvas& c) { return c.rows; }

bool savecanvas(const Canvas& c, const LoadedFile& source, bool changed)
{
    otfile = canvas_image(c);
    const std::optional<SaveOutcome> outcome =
        save_prompt(default_output_name(infname), otfile, rows_kept(c), source, changed);
    if (!outcome)
        return false;
    saveoutcome = *outcome;
    return true;
}

}  // namespace tap
