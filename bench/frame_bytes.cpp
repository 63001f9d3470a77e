// What the frame writer sends for one typed letter on the editing screen:
// the letter's cell and the column number on the status line, for every
// column of the first row, on xterm-256color. Bytes, not time; the pty
// benchmark measures the same through the real program.
//
//   frame_bytes
#include <algorithm>
#include <cstdio>
#include <string>

#include "terminal/framewriter.h"
#include "tests/terminal/framewriter_support.h"

int main()
{
    using namespace tap;
    using namespace tap::test;
    FrameWriter writer(xterm_codes(), ColorDepth::colors256);
    vscreen page = editing_page();
    std::string out;
    writer.write({.page = page}, {}, out);

    std::size_t total = 0;
    std::size_t most = 0;
    int most_at = 0;
    for (int col = 1; col <= 79; ++col) {
        type_letter(page, col);
        out.clear();
        writer.write({.page = page, .cursor_x = col + 1}, {}, out);
        total += out.size();
        if (out.size() > most) {
            most = out.size();
            most_at = col;
        }
    }
    std::printf("frame_bytes: a typed letter costs %.1f bytes on average, at most %zu (column %d), over 79 columns\n",
                static_cast<double>(total) / 79, most, most_at);
    return 0;
}
