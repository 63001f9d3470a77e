#include "platform/ansiinterp.h"

#include <algorithm>

namespace tap::ansi {

namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to PC colour numbers.
constexpr int pc_color[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void Interpreter::load(int x, int y, unsigned char attr)
{
    cx = std::clamp(x, 1, page_cols);
    cy = std::clamp(y, 1, page_rows);
    if (produced_valid && attr == shown)
        return;
    rend = Rendition{};
    rend.fg = attr & 0x07;
    rend.bold = (attr & 0x08) != 0;
    rend.bg = (attr >> 4) & 0x07;
    rend.blink = (attr & 0x80) != 0;
    shown = attr;
    produced_valid = true;
}

void Interpreter::text(std::string_view run)
{
    const auto* p = reinterpret_cast<const unsigned char*>(run.data());
    size_t left = run.size();
    const unsigned char a = shown;
    while (left > 0) {
        const size_t n = std::min(left, static_cast<size_t>(page_cols - cx + 1));
        unsigned char* cell = page.data() + cell_offset(cx, cy);
        for (size_t i = 0; i < n; ++i) {
            cell[2 * i] = p[i];
            cell[2 * i + 1] = a;
        }
        p += n;
        left -= n;
        cx += static_cast<int>(n);
        if (cx > page_cols) {
            cx = 1;
            linefeed();
        }
    }
}

void Interpreter::control(unsigned char c)
{
    cx = 1;
    if (c == '\n')
        linefeed();
}

void Interpreter::linefeed()
{
    if (cy < page_rows) {
        ++cy;
        return;
    }
    scroll_page_up(page, shown);
}

void Interpreter::csi(const Csi& seq)
{
    if (seq.marker != 0 || seq.intermediate)
        return;
    switch (seq.final) {
    case 'm': sgr(seq); break;
    case 'A': cy = std::max(cy - seq.get(0, 1), 1); break;
    case 'B': cy = std::min(cy + seq.get(0, 1), page_rows); break;
    case 'C': cx = std::min(cx + seq.get(0, 1), page_cols); break;
    case 'D': cx = std::max(cx - seq.get(0, 1), 1); break;
    case 'H':
    case 'f':
        cy = std::min(seq.get(0, 1), page_rows);
        cx = std::min(seq.get(1, 1), page_cols);
        break;
    case 's':
        saved_x = cx;
        saved_y = cy;
        break;
    case 'u':
        cx = saved_x;
        cy = saved_y;
        break;
    case 'J': clear_page(); break;
    case 'K': erase_to_eol(); break;
    default: break;
    }
}

void Interpreter::sgr(const Csi& seq)
{
    if (seq.count == 0)
        rend = Rendition{};
    for (int i = 0; i < seq.count; ++i) {
        const int v = seq.param[i];
        if (v >= 30 && v <= 37) {
            rend.fg = pc_color[v - 30];
        } else if (v >= 40 && v <= 47) {
            rend.bg = pc_color[v - 40];
        } else {
            switch (v) {
            case 0: rend = Rendition{}; break;
            case 1: rend.bold = true; break;
            case 22: rend.bold = false; break;
            case 5: rend.blink = true; break;
            case 25: rend.blink = false; break;
            case 7: rend.reverse = true; break;
            case 27: rend.reverse = false; break;
            case 8: rend.conceal = true; break;
            case 39: rend.fg = 7; break;
            case 49: rend.bg = 0; break;
            case 38:
            case 48:
                // Extended colours are not shown, but their arguments
                // (5;n or 2;r;g;b) must not be read as attributes.
                if (!seq.sub[i] && i + 1 < seq.count)
                    i += seq.param[i + 1] == 5 ? 2 : seq.param[i + 1] == 2 ? 4 : 0;
                break;
            default: break;
            }
        }
    }
    update_attr();
}

void Interpreter::update_attr()
{
    int fg = rend.reverse ? rend.bg : rend.fg;
    const int bg = rend.reverse ? rend.fg : rend.bg;
    int bright = rend.bold ? 0x08 : 0;
    if (rend.conceal) {
        fg = bg;
        bright = 0;
    }
    shown = static_cast<unsigned char>(fg | bright | (bg << 4) | (rend.blink ? 0x80 : 0));
    produced_valid = true;
}

void Interpreter::clear_page()
{
    for (int i = 0; i < page_bytes; i += 2) {
        page[i] = ' ';
        page[i + 1] = shown;
    }
    cx = 1;
    cy = 1;
}

void Interpreter::erase_to_eol()
{
    for (int x = cx; x <= page_cols; ++x) {
        const int at = cell_offset(x, cy);
        page[at] = ' ';
        page[at + 1] = shown;
    }
}

}  // namespace tap::ansi
