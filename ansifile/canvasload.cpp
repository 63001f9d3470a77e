#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "ansifile/canvas.h"
#include "platform/fileio.h"
#include "ansifile/filename.h"
#include "ansifile/linetyper.h"
#include "ansifile/loadedfile.h"
#include "platform/ansidriver.h"
#include "platform/textpage.h"

namespace tap {

namespace {

constexpr size_t read_bytes = 64 * 1024;
// The longest SAUCE tail: 255 comment lines, their id, the record.
constexpr size_t longest_sauce = 5 + 255 * 64 + sauce_record_bytes;

// A page of the canvas's width that grows downwards instead of scrolling.
// Rows the file never reaches are blanks in attribute 7. One row past the
// canvas limit takes what would not fit, and marks the load as cut short.
class CanvasSurface final : public ansi::Surface {
public:
    explicit CanvasSurface(int width) : width(width), row_bytes(width * 2) {}

    int rows() const override { return canvas_max_rows + 1; }
    int cols() const override { return width; }

    unsigned char* row(int y) override
    {
        grow(y);
        written = std::max(written, y);
        // The row past the limit stands for every row the file goes on to.
        reached = std::max(reached, y == rows() ? y + scrolls : y);
        return cells.data() + static_cast<size_t>(y - 1) * row_bytes;
    }

    // Only on the row past the limit, whose cells are never kept: it is
    // blanked when it exists, and there is nothing to move.
    void scroll_up(unsigned char attr) override
    {
        ++scrolls;
        if (allocated() == rows())
            blank(rows() - 1, rows(), attr);
    }

    // ESC[2J: what was drawn is discarded, as viewers do; the canvas starts
    // again blank, nothing written yet.
    void clear(unsigned char) override
    {
        cells.clear();
        written = 0;
        reached = 0;
        scrolls = 0;
    }

    const int width;
    const int row_bytes;
    int written = 0;  // the lowest row drawn on, from 1; 0 for none
    int reached = 0;  // as written, counting the rows past the limit
    int allocated() const { return static_cast<int>(cells.size() / static_cast<size_t>(row_bytes)); }
    const unsigned char* cell_row(int r) const { return cells.data() + static_cast<size_t>(r) * row_bytes; }

private:
    void grow(int y)
    {
        const int had = allocated();
        if (y <= had)
            return;
        cells.resize(static_cast<size_t>(y) * static_cast<size_t>(row_bytes));
        blank(had, y, static_cast<unsigned char>(blank_attr));
    }

    void blank(int from, int to, unsigned char attr)
    {
        blank_cells(cells.data() + static_cast<size_t>(from) * row_bytes, (to - from) * row_bytes / 2, attr);
    }

    std::vector<unsigned char> cells;
    int scrolls = 0;  // lines fed on the row past the limit
};

// Types the art (the first art_bytes of the file) as viewers read it to the
// canvas's driver (a NUL is a blank, so no line is cut short); a Ctrl-Z or a
// read error ends it. Notes in source how many of the art's bytes follow the
// Ctrl-Z that ended it (0 without one), bytes the canvas does not keep, and
// how many colours were mapped.
void type_art(const std::string& path, int fd, size_t art_bytes, ansi::Driver& driver, LoadedFile& source)
{
    LineTyper typer(driver, true);
    std::vector<char> buff(read_bytes);
    LoadProgress progress(path, art_bytes);
    source.after_ctrl_z = static_cast<long long>(type_bytes(typer, fd, art_bytes, buff, &progress));
    source.nul_rows = typer.hidden_lines();
    source.mapped_colours = driver.mapped_colours();
}

Canvas capture(const CanvasSurface& surface, int height)
{
    Canvas c = blank_canvas(height, surface.width);
    const int rows = std::min(surface.allocated(), c.rows);
    for (int r = 0; r < rows; ++r) {
        const unsigned char* cells = surface.cell_row(r);
        char* t = c.textrow(r);
        char* a = c.attrrow(r);
        for (int j = 0; j < c.width; ++j) {
            t[j] = static_cast<char>(cells[2 * j]);
            a[j] = static_cast<char>(cells[2 * j + 1]);
        }
    }
    return c;
}

}  // namespace

namespace {

// The record's width where a canvas can take it, else the one asked for.
int width_of(const std::optional<Sauce>& sauce, int width)
{
    const int w = sauce ? sauce->width() : 0;
    return w >= canvas_min_cols && w <= canvas_max_cols ? w : width;
}

}  // namespace

Loaded load_canvas(const std::string& path, int width)
{
    LoadedFile source;
    struct stat st;
    const FileDescriptor fd = open_regular_file(name_to_path(path), st);
    if (!fd)
        return {blank_canvas(canvas_new_rows, width), source};
    const auto size = static_cast<size_t>(st.st_size);
    const size_t tail = std::min(size, longest_sauce);
    std::optional<Sauce> sauce = read_sauce(read_at(fd.get(), static_cast<off_t>(size - tail), tail));
    const size_t art_bytes = size - (sauce ? sauce_bytes(*sauce) : 0);

    CanvasSurface surface(width_of(sauce, width));
    con::State at;
    at.attr = static_cast<unsigned char>(blank_attr);
    ansi::Driver driver(surface, at);
    driver.set_rules({.viewer = true, .ice = sauce && sauce->ice()});
    source.known = true;
    source.dev = st.st_dev;
    source.ino = st.st_ino;
    type_art(path, fd.get(), art_bytes, driver, source);

    // As tall as the last row drawn on, or as the SAUCE height when larger;
    // a file with nothing drawn is one screen.
    const int drawn = std::min(surface.written, canvas_max_rows);
    const int wanted = std::max(drawn, sauce ? sauce->height() : 0);
    Canvas c = capture(surface, wanted == 0 ? canvas_new_rows : std::min(wanted, canvas_max_rows));
    if (sauce)
        c.sauce = std::move(sauce);
    // What a save over the file changes of it: a record that is not of
    // character art, or a width the canvas cannot have.
    source.saved_columns = c.width;
    if (c.sauce) {
        source.data_type = c.sauce->other_data_type();
        if (const int w = c.sauce->width(); w != 0 && w != c.width)
            source.columns = w;
    }
    // The canvas holds the whole file, SAUCE record included, unless the file
    // was taller than a canvas can be.
    source.rows_dropped = surface.reached > canvas_max_rows;
    source.rows = source.rows_dropped ? surface.reached : c.rows;
    return {std::move(c), source};
}

}  // namespace tap
