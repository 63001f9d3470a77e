#include "ansifile/loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

#include "ansifile/filename.h"
#include "ansifile/linetyper.h"
#include "ansifile/workspace.h"
#include "iolib/pagebuf.h"
#include "platform/ansidriver.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

// Reads the file and, afterwards, holds the captured page.
constexpr size_t buffer_bytes = 64 * 1024;
constexpr int loaded_rows = 24;

// A descriptor for a regular file, or -1. Anything else (a directory, a FIFO,
// a device) counts as a file that cannot be opened; O_NONBLOCK keeps even the
// open of a FIFO from waiting.
int open_regular_file(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::vector<char> input_buffer()
{
    try {
        return std::vector<char>(buffer_bytes);
    } catch (const std::bad_alloc&) {
        con::stdout_write("Unable to allocate storage for input buffer.\n");
        std::exit(1);
    }
}

// Types the whole file to standard output; a read error ends it like the end
// of the input.
void type_file(int fd, std::vector<char>& buff)
{
    LineTyper typer;
    for (;;) {
        const ssize_t n = read(fd, buff.data(), buff.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !typer.feed(std::string_view(buff.data(), static_cast<size_t>(n))))
            break;
    }
    typer.finish();
}

void capture_page(std::vector<char>& buff)
{
    save2buff(buff.data());
    for (int i = 0; i < loaded_rows; ++i)
        for (int j = 0; j < page_cols; ++j) {
            const size_t at = static_cast<size_t>(i * page_cols + j) * 2;
            screen[i * ws_stride + j] = buff[at];
            colormap[i * ws_stride + j] = buff[at + 1];
        }
}

}  // namespace

void getfile(std::string& infname)
{
    con::clrscr();
    con::stdout_driver().reset();
    if (infname.find('.') == std::string::npos)
        infname += ".ans";
    const int fd = open_regular_file(name_to_path(infname));
    if (fd < 0) {
        con::stdout_write("\nNew file.\n");
        con::delay(500);
        con::clrscr();
        return;
    }
    std::vector<char> buff = input_buffer();
    type_file(fd, buff);
    capture_page(buff);
    close(fd);
}

}  // namespace tap
