#include "ansifile/loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

#include "ansifile/encoder.h"
#include "platform/fileio.h"
#include "ansifile/filename.h"
#include "ansifile/loadedfile.h"
#include "ansifile/linetyper.h"
#include "ansifile/loadprogress.h"
#include "ansifile/sauce.h"
#include "ansifile/workspace.h"
#include "platform/ansidriver.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

// The read buffer.
constexpr size_t buffer_bytes = 64 * 1024;
constexpr int loaded_rows = 24;

std::vector<char> input_buffer()
{
    try {
        return std::vector<char>(buffer_bytes);
    } catch (const std::bad_alloc&) {
        con::stdout_write("Unable to allocate storage for input buffer.\n");
        std::exit(1);
    }
}

// Types the file to standard output, no further than the size it had when
// it was opened, so a file that keeps growing still ends; a read error ends
// it like the end of the input. A stop signal is served between reads.
// Notes in f how many bytes follow the Ctrl-Z that ended the text (0
// without) and how many lines a NUL cut short.
void type_file(const std::string& path, int fd, long long size, std::vector<char>& buff, LoadedFile& f)
{
    LineTyper typer;
    LoadProgress progress(path, static_cast<size_t>(size));
    f.after_ctrl_z = static_cast<long long>(type_bytes(typer, fd, static_cast<size_t>(size), buff, &progress));
    f.nul_rows = typer.hidden_lines();
}

// Whether the bytes after the Ctrl-Z end in a SAUCE record.
bool ends_in_sauce(int fd, long long size, long long after_ctrl_z)
{
    if (after_ctrl_z < sauce_record_bytes)
        return false;
    return read_sauce(read_at(fd, static_cast<off_t>(size - sauce_record_bytes), sauce_record_bytes)).has_value();
}

bool row_shows_something(const Document& d, int r)
{
    const char* text = d.textrow(r);
    const char* attrs = d.attrrow(r);
    for (int j = 0; j < d.width; ++j)
        if ((text[j] != ' ' && text[j] != 0) || (attrs[j] & 0x70) != 0)
            return true;
    return false;
}

// What the workspace holds of the file's rows: rows that scrolled off the
// top, and rows 22-23, which are loaded but never saved.
void note_rows(const Document& d, LoadedFile& f)
{
    const auto off = con::stdout_driver().scrolled_off();
    int last = -1;
    for (int r = 0; r < loaded_rows; ++r)
        if (row_shows_something(d, r))
            last = r;
    f.rows = off.rows + last + 1;
    f.rows_dropped = off.with_content > 0 || last >= saved_rows;
}

// Page rows 1-24 into rows 0-23 of the document, characters and attributes.
void capture_page(Document& d)
{
    const vscreen& page = videopage();
    for (int i = 0; i < loaded_rows; ++i) {
        char* text = d.textrow(i);
        char* attrs = d.attrrow(i);
        for (int j = 0; j < page_cols; ++j) {
            const int at = cell_offset(j + 1, i + 1);
            text[j] = static_cast<char>(page[at]);
            attrs[j] = static_cast<char>(page[at + 1]);
        }
    }
}

}  // namespace

Loaded load_workspace(const std::string& path, Document base)
{
    con::stdout_driver().reset();
    Loaded l{std::move(base), {}};
    struct stat st;
    const FileDescriptor fd = open_regular_file(name_to_path(path), st);
    if (!fd)
        return l;
    std::vector<char> buff = input_buffer();
    LoadedFile& f = l.source;
    f.known = true;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    type_file(path, fd.get(), st.st_size, buff, f);
    f.sauce = ends_in_sauce(fd.get(), st.st_size, f.after_ctrl_z);
    f.mapped_colours = con::stdout_driver().mapped_colours();
    capture_page(l.doc);
    note_rows(l.doc, f);
    return l;
}

LoadedFile getfile(std::string& infname)
{
    con::clrscr();
    infname = with_ans_extension(infname);
    Loaded l = load_workspace(infname, workspace());
    if (!l.source.known) {
        con::stdout_write("\nNew file.\n");
        con::delay(500);
        con::clrscr();
        return l.source;
    }
    workspace() = std::move(l.doc);
    return l.source;
}

}  // namespace tap
