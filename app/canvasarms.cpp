#include "app/canvasarms.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/canvaspng.h"
#include "iolib/directvideo.h"
#include "iolib/redraw.h"
#include "iolib/retcodes.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

constexpr int view_rows = 22;  // screen rows 1-22
constexpr unsigned char outside_glyph = 0xB0;  // light shade
constexpr int outside_attr = 0x08;             // dark grey on black
constexpr std::string_view outside_label = " end of canvas ";

void pointgrids(Editor& e)
{
    e.edscreen = e.canvas->text.data();
    e.colormap = e.canvas->attrs.data();
    e.lines = e.canvas->rows;
}

}  // namespace

void regrid(Editor& e)
{
    pointgrids(e);
    e.view = std::min(view_rows, e.lines);
    e.top = std::clamp(e.top, 0, e.lines - e.view);
    e.y = std::clamp(e.y, 0, e.lines - 1);
}

bool resizecanvas(Editor& e, int new_rows)
{
    if (new_rows < canvas_min_rows || new_rows > canvas_max_rows)
        return false;
    const int oldview = e.view;
    e.canvas->resize(new_rows);
    regrid(e);
    // A canvas shorter than the screen shows more or fewer of its rows.
    if (e.view != oldview)
        repaint(e);
    return true;
}

// The screen rows below a canvas shorter than the view: shaded, the first
// of them labelled, so that they are not taken for rows of the canvas.
void paintoutside(const Editor& e)
{
    for (int row = e.sy + e.view; row < e.sy + view_rows; ++row)
        for (int col = 0; col < e.wid; ++col)
            cputchxy(e.sx + col, row, static_cast<char>(outside_glyph), outside_attr);
    if (e.view == view_rows)
        return;
    const int at = e.sx + (e.wid - static_cast<int>(outside_label.size())) / 2;
    for (size_t i = 0; i < outside_label.size(); ++i)
        cputchxy(at + static_cast<int>(i), e.sy + e.view, outside_label[i], outside_attr);
}

bool placeview(Editor& e)
{
    int top = e.top;
    if (e.y < top)
        top = e.y;
    else if (e.y >= top + e.view)
        top = e.y - e.view + 1;
    top = std::clamp(top, 0, e.lines - e.view);
    if (top == e.top)
        return false;
    e.top = top;
    return true;
}

void follow(Editor& e)
{
    if (placeview(e))
        repaint(e);
}

// Both keep the cursor's place in the view where they can; at the canvas's
// ends the view stops and the cursor goes on to the first or last row.
void pageup(Editor& e)
{
    e.y = std::max(0, e.y - e.view);
    e.top = std::max(0, e.top - e.view);
    repaint(e);
}

void pagedown(Editor& e)
{
    e.y = std::min(e.lines - 1, e.y + e.view);
    e.top = std::min(e.lines - e.view, e.top + e.view);
    repaint(e);
}

namespace {
constexpr int cutnote_x = 51;
constexpr const char* cutnote_text = "cut at 9999 rows";
static_assert(canvas_max_rows == 9999);
// A note covers the height and the cut note, between the insert mode and
// the colour synch tags.
constexpr int note_x = 43;
constexpr int note_width = 24;

}  // namespace

void canvasstatus(const Editor& e)
{
    con::gotoxy(43, 24);
    con::cprintf("of %d", e.lines);
    if (e.cutnote) {
        con::gotoxy(cutnote_x, 24);
        con::cputs(cutnote_text);
    }
    if (!e.note.empty()) {
        con::gotoxy(note_x, 24);
        con::cprintf("%-*.*s", note_width, note_width, e.note.c_str());
    }
}

// Straight onto the page, characters only: the cursor stays in the field.
void clearcutnote(Editor& e)
{
    e.cutnote = false;
    sputsxy(cutnote_x, 24, std::string(std::string_view(cutnote_text).size(), ' ').c_str());
}

void showice(const Canvas& c) { set_bright_backgrounds(c.sauce.has_value() && c.sauce->ice()); }

void canvasarm(Editor& e, int retcd)
{
    switch (retcd) {
    case retcode::first_row: e.y = 0; break;
    case retcode::last_row: e.y = e.lines - 1; break;
    case retcode::alt_i:
        toggle_ice(*e.canvas);
        showice(*e.canvas);
        break;
    case retcode::alt_s: saucepanel(*e.canvas); break;
    case retcode::alt_w: e.note = writepng(*e.canvas, infname, note_width); break;
    default: break;
    }
}

}  // namespace tap
