/*
 * Renders parsed ANSI output as character and attribute pairs on a surface, at the cursor and
 * attribute of a con::State shared with its owner. Text goes through draw, control bytes and CSI
 * sequences through control and csi. Colour sequences change a Rendition, from which update_attr
 * builds the attribute byte; drawing, scrolling and erasing read only that byte. rend_attr
 * remembers the byte last agreed on, so sgr can tell when the owner has changed it. The cursor
 * must lie on the surface before anything is drawn, which clamp_cursor ensures.
 */
#include "platform/ansiinterp.h"

#include <algorithm>

#include "platform/vgacolour.h"

namespace tap::ansi {

namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to PC colour numbers.
constexpr int pc_color[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void PageSurface::clear(unsigned char attr) { blank_cells(page.data(), page.rows() * page.cols(), attr); }

Interpreter::Interpreter(Surface& surface, con::State& st) : surface(surface), st(st) { restart_rendition(); }

// draw computes its cell address and the room left in the row from the cursor unchecked; a column
// too far right would make that room negative, and huge once cast to size_t.
void Interpreter::clamp_cursor()
{
    st.x = std::clamp(st.x, 1, surface.cols());
    st.y = std::clamp(st.y, 1, surface.rows());
}

void Interpreter::reset_modes()
{
    saved_x = saved_y = 1;
    scrolled = Scrolled{};
    // mapped counts the bits set in seen, so both are cleared together.
    mapped = 0;
    seen = {};
    restart_rendition();
}

// Rebuilds the rendition from the attribute byte: 0x1E becomes colour 6 with bold on background 1.
// Reverse and conceal leave no trace in the byte, so they start afresh.
void Interpreter::restart_rendition()
{
    rend = Rendition{};
    rend.fg = st.attr & 0x07;
    rend.bold = (st.attr & 0x08) != 0;
    rend.bg = (st.attr >> 4) & 0x07;
    rend.blink = (st.attr & 0x80) != 0;
    rend_attr = st.attr;
}

void Interpreter::text(std::string_view run)
{
    // Only viewer rules move the cursor on a tab; otherwise its byte is drawn like any other
    // character.
    if (!rules.viewer) {
        draw(run);
        return;
    }
    for (;;) {
        const size_t at = run.find('\t');
        draw(run.substr(0, at));
        if (at == std::string_view::npos)
            return;
        tab();
        run.remove_prefix(at + 1);
    }
}

// Stops are at columns 1, 9, 17 and so on: column 8 goes to 9, column 9 to 17. On 80 columns, 77
// would give 81 and is held at 80. The cells passed over keep their contents.
void Interpreter::tab() { st.x = std::min(((st.x - 1) / 8 + 1) * 8 + 1, surface.cols()); }

void Interpreter::draw(std::string_view run)
{
    const auto* p = reinterpret_cast<const unsigned char*>(run.data());
    size_t left = run.size();
    const unsigned char a = st.attr;
    const int cols = surface.cols();
    while (left > 0) {
        // Each pass fills at most the rest of one row: five characters from column 78 of 80 put
        // three on this row and two on the next.
        const size_t n = std::min(left, static_cast<size_t>(cols - st.x + 1));
        unsigned char* cell = surface.row(st.y) + (st.x - 1) * 2;
        for (size_t i = 0; i < n; ++i) {
            cell[2 * i] = p[i];
            cell[2 * i + 1] = a;
        }
        p += n;
        left -= n;
        st.x += static_cast<int>(n);
        // Wraps as soon as the last column is filled, so the cursor never rests beyond the row.
        if (st.x > cols) {
            st.x = 1;
            linefeed();
        }
    }
}

void Interpreter::control(unsigned char c)
{
    // A line feed also returns to column 1; any other byte passed here does only that.
    st.x = 1;
    if (c == '\n')
        linefeed();
}

void Interpreter::linefeed()
{
    if (st.y < surface.rows()) {
        ++st.y;
        return;
    }
    ++scrolled.rows;
    // The top row has to be examined before the scroll discards it. It counts as content if it
    // holds a visible character or a background colour, so a blank in 0x17 counts and one in 0x07
    // does not.
    const unsigned char* top = surface.row(1);
    for (int at = 0; at < surface.cols() * 2; at += 2)
        if ((top[at] != ' ' && top[at] != 0) || (top[at + 1] & 0x70) != 0) {
            ++scrolled.with_content;
            break;
        }
    surface.scroll_up(st.attr);
}

void Interpreter::csi(const Csi& seq)
{
    // Dropped whole, so that the final letter of such a sequence is not taken for the plain
    // command.
    if (seq.marker != 0 || seq.intermediate)
        return;
    const int last_row = surface.rows();
    const int last_col = surface.cols();
    switch (seq.final) {
    case 'm': sgr(seq); break;
    case 'A': st.y = std::max(st.y - seq.get(0, 1), 1); break;
    case 'B': st.y = std::min(st.y + seq.get(0, 1), last_row); break;
    case 'C': st.x = std::min(st.x + seq.get(0, 1), last_col); break;
    case 'D': st.x = std::max(st.x - seq.get(0, 1), 1); break;
    case 'H':
    case 'f':
        st.y = std::min(seq.get(0, 1), last_row);
        st.x = std::min(seq.get(1, 1), last_col);
        break;
    case 's':
        saved_x = st.x;
        saved_y = st.y;
        break;
    case 'u':
        st.x = saved_x;
        st.y = saved_y;
        break;
    // The parameter is not read: every form clears the whole surface and homes the cursor.
    case 'J':
        surface.clear(st.attr);
        st.x = 1;
        st.y = 1;
        break;
    case 'K': erase_to_eol(); break;
    default: break;
    }
}

void Interpreter::sgr(const Csi& seq)
{
    // The owner changed the attribute since the last update, so the old rendition no longer
    // describes it.
    if (st.attr != rend_attr)
        restart_rendition();
    if (seq.count == 0)
        rend = Rendition{};
    // Parameters apply from left to right onto the current rendition. From a plain 0x07, 1;33;44
    // sets bold, colour 6 and background 1, giving 0x1E.
    for (int i = 0; i < seq.count; ++i) {
        const int v = seq.param[i];
        if (v >= 30 && v <= 37) {
            rend.fg = pc_color[v - 30];
        } else if (v >= 40 && v <= 47) {
            rend.bg = pc_color[v - 40];
        } else if (v >= 90 && v <= 97) {
            // Bright colours of later terminals: the PC's intensity bit.
            rend.fg = pc_color[v - 90];
            rend.bold = true;
        } else if (v >= 100 && v <= 107) {
            // A bright background is the PC's blink bit (shown bright in iCE mode).
            rend.bg = pc_color[v - 100];
            rend.blink = true;
        } else {
            switch (v) {
            case 0: rend = Rendition{}; break;
            case 1: rend.bold = true; break;
            case 22: rend.bold = false; break;
            case 5: rend.blink = true; break;
            case 25: rend.blink = false; break;
            case 7: rend.reverse = true; break;
            case 27: rend.reverse = false; break;
            case 8: rend.conceal = !rules.viewer; break;
            case 39: rend.fg = 7; break;
            case 49: rend.bg = 0; break;
            case 38:
            // Moves i past the arguments; otherwise the 5 in 38;5;1 would turn on blink and the 1
            // bold.
            case 48: i = extended_colour(seq, i); break;
            default: break;
            }
        }
    }
    update_attr();
}

// 38 or 48 at parameter i, with 5;n or 2;r;g;b after it: the colour is
// mapped, and its arguments are not read as attributes. Returns the last
// parameter it took.
int Interpreter::extended_colour(const Csi& seq, int i)
{
    const bool foreground = seq.param[i] == 38;
    if (seq.sub[i]) {
        colon_colour(seq, i, foreground);
        return i;
    }
    // Cut-off or out-of-range arguments leave the colour unchanged but are still consumed. The
    // caller's loop then adds one: for 38;5;196;1 at i = 0 this returns 2, and the 1 is read next
    // as bold.
    if (i + 1 >= seq.count)
        return i;
    const int kind = seq.param[i + 1];
    if (kind == 5) {
        if (i + 2 < seq.count && seq.param[i + 2] <= 255)
            map_colour(foreground, xterm_colour(seq.param[i + 2]));
        return i + 2;
    }
    if (kind == 2) {
        if (i + 4 < seq.count && seq.param[i + 2] <= 255 && seq.param[i + 3] <= 255 && seq.param[i + 4] <= 255)
            map_colour(foreground, static_cast<std::uint32_t>(seq.param[i + 2] << 16 | seq.param[i + 3] << 8 |
                                                              seq.param[i + 4]));
        return i + 4;
    }
    return i;
}

// The same in the ':' form, its arguments sub-parameters: 38:5:n, and
// 38:2:r:g:b or 38:2:id:r:g:b (a colour space id first, often empty).
void Interpreter::colon_colour(const Csi& seq, int i, bool foreground)
{
    const int n = seq.sub_count[i];
    const int* v = seq.subval.data() + seq.sub_at[i];
    if (n == 2 && v[0] == 5 && v[1] <= 255) {
        map_colour(foreground, xterm_colour(v[1]));
    } else if ((n == 4 || n == 5) && v[0] == 2) {
        // With five sub-parameters v[1] is the colour space id, so red is at v[2]; with four it is
        // at v[1].
        const int* rgb = v + (n == 5 ? 2 : 1);
        if (rgb[0] <= 255 && rgb[1] <= 255 && rgb[2] <= 255)
            map_colour(foreground, static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
    }
}

// A foreground takes the nearest of the 16 colours, the intensity bit with
// it; a background the nearest of the 8, or with iCE colours of the 16, the
// blink bit standing for the bright half.
void Interpreter::map_colour(bool foreground, std::uint32_t rgb)
{
    // One bit for each 24-bit colour, 2 MB in all, allocated only when a colour is first mapped.
    // It makes mapped count distinct colours, however often each is used.
    if (seen.empty())
        seen.resize((1u << 24) / 64);
    std::uint64_t& word = seen[rgb / 64];
    const std::uint64_t bit = std::uint64_t{1} << (rgb % 64);
    if ((word & bit) == 0) {
        word |= bit;
        ++mapped;
    }
    if (foreground) {
        const int c = nearest_vga(rgb, 16);
        // Colour 12 splits into fg 4 and bold, the same form the basic colour parameters use.
        rend.fg = c & 7;
        rend.bold = (c & 8) != 0;
    } else if (rules.ice) {
        const int c = nearest_vga(rgb, 16);
        rend.bg = c & 7;
        rend.blink = (c & 8) != 0;
    } else {
        // The blink flag stays as it was, since it is not part of the colour here.
        rend.bg = nearest_vga(rgb, 8);
    }
}

void Interpreter::update_attr()
{
    // Reverse swaps only the three-bit colours; bold stays with the foreground and blink with the
    // background. Bold 7 on 1 reversed gives 0x79.
    int fg = rend.reverse ? rend.bg : rend.fg;
    const int bg = rend.reverse ? rend.fg : rend.bg;
    int bright = rend.bold ? 0x08 : 0;
    if (rend.conceal) {
        fg = bg;
        // The intensity bit would otherwise show concealed text in a brighter shade of its
        // background.
        bright = 0;
    }
    st.attr = static_cast<unsigned char>(fg | bright | (bg << 4) | (rend.blink ? 0x80 : 0));
    rend_attr = st.attr;
}

void Interpreter::erase_to_eol()
{
    // Includes the cursor's own cell: from column 78 of 80, three cells are blanked. The cursor
    // does not move.
    blank_cells(surface.row(st.y) + (st.x - 1) * 2, surface.cols() - st.x + 1, st.attr);
}

}  // namespace tap::ansi
