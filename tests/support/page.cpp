/*
 * Reads the emulated text page back as strings and single bytes, so tests can compare what was
 * drawn. The readers go through the shared videopage(), counting columns and rows from 1, with two
 * bytes a cell: the character, then its attribute. blank_page builds a separate page and leaves
 * the shared one alone.
 */
#include "tests/support/page.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/textpage.h"

namespace tap::test {

void clear_page()
{
    videopage() = vscreen{};
    con::state() = con::State{};
}

std::string page_text(int x, int y, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<char>(videopage()[videopage().offset(x + i, y)]));
    return out;
}

std::string page_row(int y) { return page_text(1, y, videopage().cols()); }

unsigned char page_attr(int x, int y) { return videopage()[videopage().offset(x, y) + 1]; }
unsigned char page_char(int x, int y) { return videopage()[videopage().offset(x, y)]; }

std::string page_dump()
{
    std::string out;
    for (int y = 1; y <= videopage().rows(); ++y) {
        char label[16];
        std::snprintf(label, sizeof label, "%2d|", y);
        out += label;
        for (int x = 1; x <= videopage().cols(); ++x) {
            const unsigned char c = page_char(x, y);
            // NUL shows as a blank and other unprintable bytes as '?', so each cell stays one
            // character wide: 0xC9 gives a single '?'.
            out.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : (c == 0 ? ' ' : '?'));
        }
        out += "|\n";
    }
    return out;
}

vscreen blank_page(unsigned char attr)
{
    vscreen p{};
    for (int i = 0; i < page_bytes; i += 2) {
        p[i] = ' ';
        p[i + 1] = attr;
    }
    return p;
}

}  // namespace tap::test
