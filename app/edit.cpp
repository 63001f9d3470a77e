#include "app/edit.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "app/editor.h"
#include "ioedc/boxpicker.h"
#include "ioedc/pickers.h"
#include "iolib/getstring.h"
#include "iolib/redraw.h"
#include "iolib/settings.h"
#include "iolib/sound.h"
#include "iolib/textutil.h"
#include "platform/console.h"

namespace tap {

int colorsynch = 0;
int defaultattrib = 15;

namespace {

// A snapshot buffer holding a copy of a whole grid; out of memory ends the run.
std::vector<char> copygrid(const char* grid, const char* failure)
{
    try {
        return std::vector<char>(grid, grid + grid_bytes);
    } catch (const std::bad_alloc&) {
        con::stdout_printf("%s", failure);
        std::exit(1);
    }
}

void setup(Editor& e, int* px, int* py)
{
    e.blank.assign(static_cast<size_t>(e.wid), ' ');
    insert = 0;
    for (int i = 0; i < e.lines; ++i)
        e.attrrow(i)[e.wid] = 0;
    e.oldcolormap = copygrid(e.colormap, "Not enough memory to save color map.\n");
    e.oldedscreen = copygrid(e.edscreen, "Not enough memory to save workspace.\n");
    repaint(e);
    e.x = *px;
    e.y = *py;
    colx = 14;
    coly = 24;
}

const char* modetag(const Editor& e)
{
    if (e.inbox) return "<box>";
    if (e.inclear) return "<clr>";
    if (e.incolor) return "<col>";
    return "     ";
}

void statusline(const Editor& e)
{
    con::textcolor(e.foreground);
    con::textbackground(e.background);
    con::gotoxy(1, 24);
    con::cprintf("Row:%3d  Col:%3d%62s", e.y + 1, e.x + 1, "");
    con::gotoxy(24, 24);
    con::cprintf("%s", modetag(e));
    con::gotoxy(68, 24);
    con::cprintf("%s", colorsynch ? "<synch ON >" : "<synch OFF>");
}

void rowdown(Editor& e)
{
    if (e.y < e.lines - 1)
        ++e.y;
    else
        beep();
}

void rowup(Editor& e)
{
    if (e.y > 0)
        --e.y;
    else
        beep();
}

void pickcolor(Editor& e)
{
    e.color = get_color();
    e.foreground = e.color % 16;
    e.background = (e.color >> 4) % 16;
}

void dispatch(Editor& e, int retcd)
{
    switch (retcd) {
    case 0:
    case 1: e.x = 0; rowdown(e); break;
    case 3: rowup(e); break;
    case 6: rowdown(e); break;
    case 9: e.y = 0; break;
    case 10: e.y = e.lines - 1; break;
    case 11: do_help(); break;
    case 12: e.special = get_specchar(); break;
    case 13: paintarm(e); break;
    case 14: undo(e); break;
    case 15: pickcolor(e); break;
    case 16: box = get_boxchar(); break;
    case 17:
    case 25: makeboxarm(e); break;
    case 18:
    case 26: unmakeboxarm(e); break;
    case 19: hlinearm(e); break;
    case 20: vlinearm(e); break;
    case 21: deleterow(e); break;
    case 22: zap(e); break;
    case 23: splitrow(e); break;
    case 24: e.y = 0; e.x = 0; break;
    case 27: deposit(e); break;
    case 28: togglesynch(); break;
    default: beep(); break;  // Esc, Left/Right at the row's ends, End, ^W, unknown codes
    }
}

void leave(Editor& e, int savetrim, int* px, int* py)
{
    con::gotoxy(1, 24);
    con::clreol();
    colx = 0;
    coly = 0;
    trimblanks = savetrim;
    if (trimblanks == 1)
        for (int i = 0; i < e.lines; ++i)
            trim(e.rowptr(i));
    *px = e.x;
    *py = e.y;
}

}  // namespace

void snapshot(Editor& e)
{
    std::copy_n(e.edscreen, grid_bytes, e.oldedscreen.begin());
    std::copy_n(e.colormap, grid_bytes, e.oldcolormap.begin());
}

void repaint(const Editor& e) { redrawc(e.edscreen, e.colormap, e.sx, e.sy, e.wid, e.lines); }

int edit(char* edscreen, char* colormap, int sx, int sy, int* px, int* py, int wid, int lines)
{
    Editor e;
    e.edscreen = edscreen;
    e.colormap = colormap;
    e.sx = sx;
    e.sy = sy;
    e.wid = wid;
    e.lines = lines;
    const int savetrim = trimblanks;
    trimblanks = 0;
    setup(e, px, py);
    for (;;) {
        statusline(e);
        const int retcd = getstring(e.sx, e.sy + e.y, &e.x, e.rowptr(e.y), e.wid);
        dispatch(e, retcd);
        if (retcd == 7 || retcd == 8)
            break;
    }
    leave(e, savetrim, px, py);
    return 0;
}

}  // namespace tap
