#include "app/edit.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "ansifile/encoder.h"
#include "app/canvasarms.h"
#include "ansifile/loadedfile.h"
#include "app/editor.h"
#include "iolib/directvideo.h"
#include "ioedc/boxpicker.h"
#include "ioedc/pickers.h"
#include "iolib/getstring.h"
#include "iolib/redraw.h"
#include "iolib/retcodes.h"
#include "iolib/settings.h"
#include "iolib/sound.h"
#include "iolib/textutil.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

int colorsynch = 0;
int defaultattrib = 15;

namespace {

// A snapshot buffer holding a copy of a whole grid; out of memory ends the run.
std::vector<char> copygrid(const char* grid, size_t bytes, const char* failure)
{
    try {
        return std::vector<char>(grid, grid + bytes);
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
    e.oldcolormap = copygrid(e.colormap, gridsize(e), "Not enough memory to save color map.\n");
    e.oldedscreen = copygrid(e.edscreen, gridsize(e), "Not enough memory to save workspace.\n");
    e.oldrows = e.lines;
    repaint(e);
    e.x = *px;
    e.y = *py;
    colx = 14;
    coly = 24;
}

// Until the first key, the status line says how many colours of a loaded
// file were 256-colour or RGB ones, now VGA ones, in the place of a cut-short
// canvas's note (which goes first), up to the synch tag.
constexpr int colournote_x = 51;
constexpr size_t colournote_room = 17;

std::string colournote(long mapped)
{
    const std::string n = std::to_string(mapped);
    std::string note = n + (mapped == 1 ? " colour mapped" : " colours mapped");
    return note.size() <= colournote_room ? note : n + " mapped";
}

// The notes of the load go at the first key, from the screen too.
void clearnotes(Editor& e)
{
    if (e.cutnote)
        clearcutnote(e);
    else if (e.mapped > 0)
        sputsxy(colournote_x, 24, std::string(colournote(e.mapped).size(), ' ').c_str());
    e.mapped = 0;
}

void shownotes(Editor& e)
{
    if (e.cutnote || e.mapped > 0)
        con::after_next_key([&e] { clearnotes(e); });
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
    if (e.y < 999)
        con::cprintf("Row:%3d  Col:%3d%62s", e.y + 1, e.x + 1, "");
    else
        con::cprintf("Row:%4d Col:%3d%62s", e.y + 1, e.x + 1, "");  // Col keeps its column
    con::gotoxy(24, 24);
    con::cprintf("%s", modetag(e));
    if (e.mapped > 0 && !e.cutnote) {
        con::gotoxy(colournote_x, 24);
        con::cputs(colournote(e.mapped).c_str());
    }
    if (e.canvas != nullptr)
        canvasstatus(e);
    con::gotoxy(68, 24);
    con::cprintf("%s", colorsynch ? "<synch ON >" : "<synch OFF>");
}

// In canvas mode the row below the last is a new blank one, up to the limit.
void rowdown(Editor& e)
{
    if (e.y < e.lines - 1)
        ++e.y;
    else if (e.canvas != nullptr && resizecanvas(e, e.lines + 1))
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
    using namespace retcode;
    switch (retcd) {
    case done:
    case unchanged: e.x = 0; rowdown(e); break;
    case up: rowup(e); break;
    case down: rowdown(e); break;
    case top:
        if (e.canvas != nullptr) pageup(e); else e.y = 0;
        break;
    case bottom:
        if (e.canvas != nullptr) pagedown(e); else e.y = e.lines - 1;
        break;
    case f1:
        if (e.canvas != nullptr) do_canvas_help(); else do_help();
        break;
    case f2: e.special = get_specchar(); break;
    case f3: paintarm(e); break;
    case f4: undo(e); break;
    case f5: pickcolor(e); break;
    case f6: box = get_boxchar(); break;
    case f7:
    case ctrl_b: makeboxarm(e); break;
    case f8:
    case ctrl_u: unmakeboxarm(e); break;
    case f9: hlinearm(e); break;
    case f10: vlinearm(e); break;
    case ctrl_y: deleterow(e); break;
    case ctrl_z: zap(e); break;
    case ctrl_n: splitrow(e); break;
    case home: e.y = 0; e.x = 0; break;
    case ctrl_l: deposit(e); break;
    case ctrl_k: togglesynch(); break;
    case first_row:
    case last_row:
    case alt_i:
    case alt_s:
    case alt_w:
        if (e.canvas != nullptr) canvasarm(e, retcd); else beep();
        break;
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

// A canvas command that needs memory (a snapshot, a taller canvas) takes it
// before it changes anything: when there is none, the command is refused.
void canvasdispatch(Editor& e, int retcd)
{
    e.note.clear();
    try {
        dispatch(e, retcd);
    } catch (const std::bad_alloc&) {
        beep();
    }
}

// The work as a save would write it: what tells whether anything changed.
std::string workimage(const Editor& e)
{
    if (e.canvas != nullptr)
        return canvas_image(*e.canvas);
    grid text;
    grid attrs;
    std::copy_n(e.edscreen, ws_bytes, text.begin());
    std::copy_n(e.colormap, ws_bytes, attrs.begin());
    return ansi_image(text, attrs);
}

// Editing goes on after leave: the screen as it was before it, the loop's
// settings again, and every row 80 characters long.
void resume(Editor& e, const vscreen& shown, int savetrim)
{
    videopage() = shown;
    colx = 14;
    coly = 24;
    trimblanks = 0;
    if (savetrim == 1)
        for (int i = 0; i < e.lines; ++i)
            pad(e.rowptr(i), e.wid);
}

// The loop of both modes; in canvas mode the view follows the cursor first.
void run(Editor& e, int* px, int* py, const LeaveCheck& mayleave)
{
    const int savetrim = trimblanks;
    trimblanks = 0;
    setup(e, px, py);
    const std::string started = mayleave ? workimage(e) : std::string();
    for (;;) {
        if (e.canvas != nullptr)
            follow(e);
        statusline(e);
        const int retcd = getstring(e.sx, e.screenrow(e.y), &e.x, e.rowptr(e.y), e.wid);
        if (e.canvas != nullptr)
            canvasdispatch(e, retcd);
        else
            dispatch(e, retcd);
        if (retcd != retcode::ctrl_w && retcd != retcode::end)
            continue;
        const vscreen shown = videopage();
        leave(e, savetrim, px, py);
        if (!mayleave || mayleave(workimage(e) != started))
            return;
        resume(e, shown, savetrim);
    }
}

}  // namespace

size_t gridsize(const Editor& e) { return e.canvas != nullptr ? e.canvas->text.size() : ws_bytes; }

void snapshot(Editor& e)
{
    e.cantakeback = false;
    if (e.canvas != nullptr) {
        // Room for both first, so that running out of memory leaves the old pair whole.
        e.oldedscreen.reserve(e.canvas->text.size());
        e.oldcolormap.reserve(e.canvas->attrs.size());
        e.oldedscreen.assign(e.canvas->text.begin(), e.canvas->text.end());
        e.oldcolormap.assign(e.canvas->attrs.begin(), e.canvas->attrs.end());
        e.oldrows = e.lines;
        return;
    }
    std::copy_n(e.edscreen, ws_bytes, e.oldedscreen.begin());
    std::copy_n(e.colormap, ws_bytes, e.oldcolormap.begin());
}

void repaint(const Editor& e)
{
    redrawc(e.rowptr(e.top), e.attrrow(e.top), e.sx, e.sy, e.wid, e.view);
    if (e.canvas != nullptr)
        paintoutside(e);
}

int edit(char* edscreen, char* colormap, int sx, int sy, int* px, int* py, int wid, int lines,
         const LeaveCheck& mayleave)
{
    Editor e;
    e.edscreen = edscreen;
    e.colormap = colormap;
    e.sx = sx;
    e.sy = sy;
    e.wid = wid;
    e.lines = lines;
    e.view = lines;
    e.mapped = loadedfile.mapped_colours;
    shownotes(e);
    run(e, px, py, mayleave);
    con::after_next_key(nullptr);
    return 0;
}

int editcanvas(Canvas& c, int* px, int* py, const LoadedFile& source, const LeaveCheck& mayleave)
{
    Editor e;
    e.canvas = &c;
    e.cutnote = source.rows_dropped;
    e.mapped = source.mapped_colours;
    const int savekeys = canvaskeys;
    canvaskeys = 1;
    showice(c);
    regrid(e);
    shownotes(e);
    // Every row 80 characters from the start, so that commands on rows not yet
    // shown find them as they would find rows in view.
    for (int i = 0; i < e.lines; ++i)
        pad(e.rowptr(i), e.wid);
    // The name prompt reads its keys as the default mode does.
    const LeaveCheck asked = [&](bool changed) {
        canvaskeys = savekeys;
        const bool leaving = mayleave(changed);
        canvaskeys = 1;
        return leaving;
    };
    run(e, px, py, mayleave ? asked : LeaveCheck());
    con::after_next_key(nullptr);
    canvaskeys = savekeys;
    return 0;
}

}  // namespace tap
