#include "app/canvassave.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "ansifile/encoder.h"
#include "ansifile/filename.h"
#include "ansifile/loadedfile.h"
#include "ansifile/sauce.h"
#include "ansifile/workspace.h"
#include "ansifile/writer.h"

namespace tap {

int rows_kept(const Canvas& c)
{
    if (c.sauce.has_value())
        return c.rows;
    return saved_row_count(c.text.data(), c.attrs.data(), c.rows);
}

namespace {

// Bytes of the file after its first Ctrl-Z that the canvas does not keep:
// the SAUCE tail, when there is one, is kept; anything else there is not.
long long lost_after_ctrl_z(const std::string& path, off_t size, const Canvas& c)
{
    std::ifstream in(path, std::ios::binary);
    std::array<char, 64 * 1024> buf{};
    off_t at = 0;
    while (at < size) {
        in.read(buf.data(), static_cast<std::streamsize>(std::min<off_t>(size - at, buf.size())));
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0)
            break;
        const void* z = std::memchr(buf.data(), 0x1A, got);
        if (z != nullptr) {
            const off_t eof = at + (static_cast<const char*>(z) - buf.data());
            const off_t kept = c.sauce.has_value() ? static_cast<off_t>(sauce_bytes(*c.sauce)) : 0;
            return std::max<long long>(0, size - eof - 1 - kept);
        }
        at += static_cast<off_t>(got);
    }
    return 0;
}

}  // namespace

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
    f.rows = c.truncated ? std::max(c.file_rows, canvas_max_rows + 1) : c.rows;
    f.after_ctrl_z = lost_after_ctrl_z(name_to_path(name), st.st_size, c);
    return f;
}

void savecanvas(const Canvas& c, const LoadedFile& source)
{
    otfile = canvas_image(c);
    saveoutcome = save_prompt(default_output_name(infname), otfile, rows_kept(c), source);
}

}  // namespace tap
