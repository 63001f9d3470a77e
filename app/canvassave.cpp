#include "app/canvassave.h"

#include <sys/stat.h>

#include "ansifile/filename.h"
#include "ansifile/loadedfile.h"
#include "ansifile/workspace.h"
#include "ansifile/writer.h"

namespace tap {

int rows_kept(const Canvas& c)
{
    if (c.sauce.has_value())
        return c.rows;
    for (int r = c.rows - 1; r >= 0; --r) {
        const char* t = c.text.data() + static_cast<size_t>(r) * ws_stride;
        const char* a = c.attrs.data() + static_cast<size_t>(r) * ws_stride;
        for (int col = 0; col < ws_stride - 1 && t[col] != '\0'; ++col)
            if (t[col] != ' ' || (a[col] & 0x70) != 0)
                return r + 1;
    }
    return 0;
}

LoadedFile canvas_source(const std::string& name, const Canvas& c)
{
    LoadedFile f;
    struct stat st;
    if (name.empty() || stat(name_to_path(name).c_str(), &st) != 0)
        return f;
    f.known = true;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    // The canvas holds the whole file, SAUCE record included, unless the file
    // was taller than a canvas can be.
    f.rows_dropped = c.truncated;
    f.rows = c.truncated ? canvas_max_rows + 1 : c.rows;
    return f;
}

void savecanvas(const Canvas& c, const LoadedFile& source)
{
    otfile = canvas_image(c);
    saveoutcome = save_prompt(default_output_name(infname), otfile, rows_kept(c), source);
}

}  // namespace tap
