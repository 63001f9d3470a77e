#include "app/canvassave.h"

#include "ansifile/encoder.h"
#include "ansifile/loadedfile.h"
#include "ansifile/workspace.h"
#include "saving/writer.h"

namespace tap {

int rows_kept(const Canvas& c)
{
    if (c.sauce.has_value())
        return c.rows;
    return saved_row_count(c, c.rows);
}

void savecanvas(const Canvas& c, const LoadedFile& source)
{
    otfile = canvas_image(c);
    saveoutcome = save_prompt(default_output_name(infname), otfile, rows_kept(c), source);
}

}  // namespace tap
