/*
 * Loads a canvas and writes it as a PNG file or as UTF-8 text, which goes to standard output
 * unless an output name is given. export_picture picks the format and makes the bytes, and
 * write_out puts them in a file. What they return is the exit status.
 */
#include "app/export.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ansifile/canvas.h"
#include "ansifile/filename.h"
#include "ansifile/loadedfile.h"
#include "ansifile/pngimage.h"
#include "platform/printable.h"
#include "platform/writeall.h"
#include "saving/safewrite.h"
#include "terminal/textart.h"

namespace tap {

namespace {

// Gives back 1, the failing exit status, so that a caller can report and leave in one return
// statement.
int fail(const std::string& what)
{
    std::fprintf(stderr, "tapestrium: %s\n", what.c_str());
    return 1;
}

// Why a file could not be loaded: what the system says of it.
std::string why_unreadable(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    // The file may have been replaced since stat: O_NONBLOCK keeps a FIFO from holding up the
    // open, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    return "it could not be opened";
}

// Whether path is the file that was loaded (under any of its names).
bool is_source(const std::string& path, const LoadedFile& source)
{
    struct stat st;
    // Device and inode together identify a file, so a hard link or symbolic link to the source
    // matches too. A path that doesn't exist yet gives false and may be written.
    return stat(path.c_str(), &st) == 0 && st.st_dev == source.dev && st.st_ino == source.ino;
}

int write_out(const std::string& name, const std::string& bytes, const LoadedFile& source)
{
    if (is_source(name_to_path(name), source))
        return fail("won't write the export over " + printable_name(name) + ", the file it is of");
    switch (write_file_safely(name_to_path(name), bytes)) {
    case WriteResult::written: return 0;
    case WriteResult::cant_create: return fail("can't create " + printable_name(name));
    case WriteResult::cant_write: break;
    case WriteResult::cant_restore:
        return fail("can't write " + printable_name(name) + "; its old bytes are in " + printable_name(kept_copy()));
    }
    return fail("can't write " + printable_name(name));
}

// cells borrows the canvas's grids, so c must stay unchanged until text_art returns. The stride is
// passed apart from the width because a stored row is one byte longer than its visible columns.
std::string utf8_text(const Canvas& c, ColorDepth depth)
{
    TextCells cells;
    cells.text = c.text.data();
    cells.attrs = c.attrs.data();
    cells.rows = c.rows;
    cells.cols = c.width;
    cells.stride = static_cast<size_t>(c.stride());
    cells.bright_backgrounds = c.ice();
    return text_art(cells, depth);
}

}  // namespace

int export_picture(const Options& o)
{
    // Named and loaded as canvas mode names and loads it.
    const std::string name = with_ans_extension(*o.file);
    const Loaded l = load_canvas(name, o.width.value_or(page_cols));
    const Canvas& c = l.doc;
    const LoadedFile& source = l.source;
    if (!source.known)
        return fail("can't read " + printable_name(name) + ": " + why_unreadable(name_to_path(name)));

    if (*o.export_as == ExportKind::png) {
        const PngImage image = png_image(c);
        // An empty png is the sign that drawing failed; image.error then says why.
        if (image.png.empty())
            return fail("can't draw " + printable_name(name) + " as PNG: " + image.error);
        return write_out(o.output.value_or(png_name(name)), image.png, source);
    }
    const std::string text = utf8_text(c, o.colors.value_or(ColorDepth::colors256));
    if (o.output)
        return write_out(*o.output, text, source);
    // write_all returns the error number itself, so the message is made from that and not from
    // errno.
    if (const int error = write_all(STDOUT_FILENO, text); error != 0)
        return fail(std::string("can't write to standard output: ") + std::strerror(error));
    return 0;
}

}  // namespace tap
