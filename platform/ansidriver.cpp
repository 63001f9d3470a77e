#include "platform/ansidriver.h"

#include "platform/console.h"
#include "platform/textpage.h"

// Placeholder renderer: text, CR, LF, wrap and scroll. Escape sequences are
// not interpreted yet.
namespace tap::ansi {

void write(std::string_view bytes)
{
    auto& c = con::state();
    for (const char b : bytes) {
        const auto ch = static_cast<unsigned char>(b);
        if (ch == '\r') {
            c.x = 1;
        } else if (ch == '\n') {
            c.x = 1;
            if (c.y < page_rows) ++c.y; else scroll_page_up(videopage(), c.attr);
        } else {
            const int at = cell_offset(c.x, c.y);
            videopage()[at] = ch;
            videopage()[at + 1] = c.attr;
            if (++c.x > page_cols) {
                c.x = 1;
                if (c.y < page_rows) ++c.y; else scroll_page_up(videopage(), c.attr);
            }
        }
    }
}

void reset() {}

}  // namespace tap::ansi
