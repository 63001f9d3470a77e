#include "app/edit.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/canvasarms.h"
#include "app/editor.h"
#include "app/mouse.h"
#include "iolib/directvideo.h"
#include "ioedc/boxpicker.h"
#include "ioedc/pickers.h"
#include "iolib/getstring.h"
#include "iolib/retcodes.h"
#include "iolib/screenrows.h"
#include "iolib/settings.h"
#include "iolib/sound.h"
#include "iolib/textutil.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

int colorsynch = 0;
int defaultattrib = 15;

namespace {

void setup(Editor& e, int* px, int* py)
{
    e.blank.assign(static_cast<size_t>(e.wid()), ' ');
    insert = 0;
    for (int i = 0; i < e.lines(); ++i)
        e.attrrow(i)[e.wid()] = 0;
    e.policy.snapshot(e);  // the state undo goes back to, as the policy keeps it
    repaint(e);
    e.x = *px;
    e.y = *py;
    colx = 14;
    coly = statusrow();
    e.policy.started(e);
}

// Until the first key, the status line says how many colours of a loaded
// file were 256-colour or RGB ones, now VGA ones, in the place of a cut-short
// canvas's note (which goes first), up to the synch tag.
constexpr int colournote_x = 51;
constexpr size_t colournote_room = 17;
constexpr int synchtag_x = 68;

std::string colournote(long mapped)
{
    const std::string n = std::to_string(mapped);
    std::string note = n + (mapped == 1 ? " colour mapped" : " colours mapped");
    return note.size() <= colournote_room ? note : n + " mapped";
}

const char* synchtag() { return colorsynch ? "<synch ON >" : "<synch OFF>"; }

// The notes of the load go at the first key, from the screen too (the
// synch tag the load's note covered comes back).
void clearnotes(Editor& e)
{
    if (!e.loadnote.empty()) {
        sputsxy(loadnote_x, statusrow(), std::string(static_cast<size_t>(synchtag_x - loadnote_x), ' ').c_str());
        sputsxy(synchtag_x, statusrow(), synchtag());
        e.loadnote.clear();
    } else if (e.cutnote) {
        clearcutnote(e);
    } else if (e.mapped > 0) {
        sputsxy(colournote_x, statusrow(), std::string(colournote(e.mapped).size(), ' ').c_str());
    }
    e.mapped = 0;
}

void shownotes(Editor& e)
{
    if (e.cutnote || e.mapped > 0 || !e.loadnote.empty())
        con::after_next_key([&e] { clearnotes(e); });
}

const char* modetag(const Editor& e)
{
    if (e.inbox) return "<box>";
    if (e.inclear) return "<clr>";
    if (e.incolor) return "<col>";
    return "     ";
}

}  // namespace

void statusline(const Editor& e)
{
    con::textcolor(e.foreground);
    con::textbackground(e.background);
    const int row = statusrow();
    con::gotoxy(1, row);
    if (e.y < 999)
        con::cprintf("Row:%3d  Col:%3d%62s", e.y + 1, e.x + 1, "");
    else
        con::cprintf("Row:%4d Col:%3d%62s", e.y + 1, e.x + 1, "");  // Col keeps its column
    con::gotoxy(24, row);
    con::cprintf("%s", modetag(e));
    if (e.mapped > 0 && !e.cutnote && e.loadnote.empty()) {
        con::gotoxy(colournote_x, row);
        con::cputs(colournote(e.mapped).c_str());
    }
    e.policy.status(e);
    con::gotoxy(synchtag_x, row);
    con::cprintf("%s", synchtag());
    // Over the synch tag until the first key, which brings it back.
    if (!e.loadnote.empty()) {
        con::gotoxy(loadnote_x, row);
        con::cprintf("%-*.*s", loadnote_room, loadnote_room, e.loadnote.c_str());
    }
}

namespace {

// Below the last row: a new blank one where the document may grow.
void rowdown(Editor& e)
{
    if (e.y < e.lines() - 1)
        ++e.y;
    else if (resize(e, e.lines() + 1))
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
    e.color = e.policy.pickcolor(e.workingattr());
    e.foreground = e.color % 16;
    e.background = (e.color >> 4) % 16;
}

// The codes after ctrl_k come only from keys the policy binds.
void dispatch(Editor& e, int retcd)
{
    using namespace retcode;
    switch (retcd) {
    case done:
    case unchanged: e.x = 0; rowdown(e); break;
    case up: rowup(e); break;
    case down: rowdown(e); break;
    case top: pageup(e); break;
    case bottom: pagedown(e); break;
    case f1: e.policy.help(); break;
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
    case first_row: e.y = 0; break;
    case last_row: e.y = e.lines() - 1; break;
    case alt_i: toggleice(e); break;
    case alt_s: saucearm(e); break;
    case alt_w: writepngarm(e); break;
    case claimed: e.policy.claimed(e, e.claim.taken); break;
    case prev_set: nextset(e, -1); break;
    case next_set: nextset(e, 1); break;
    case alt_t: e.colourtyping = !e.colourtyping; break;
    case alt_p: pickcell(e); break;
    case redo: redoarm(e); break;
    case sideways:  // the view follows the cursor before the next key
    case retcode::resize: break;  // and takes the screen's new size
    default:
        if (retcd >= glyph1 && retcd <= glyph10)
            depositglyph(e, retcd - glyph1 + 1);
        else
            beep();
        break;  // Esc, Left/Right at the row's ends, End, ^W, unknown codes
    }
}

// A command that needs memory (a snapshot, a taller document) takes it
// before it changes anything: when there is none, the command is refused.
// What it changed is then an undo step, where the policy keeps them.
void command(Editor& e, int retcd)
{
    e.note.clear();
    // A panel reads its keys with the mouse left to the terminal.
    const bool panel = e.policy.mouse() && opens_panel(retcd);
    if (panel)
        con::report_mouse(false);
    try {
        dispatch(e, retcd);
        e.policy.endchange(e);
    } catch (const std::bad_alloc&) {
        beep();
    }
    if (panel)
        con::report_mouse(true);
}

void leave(Editor& e, int savetrim, int* px, int* py)
{
    con::gotoxy(1, statusrow());
    con::clreol();
    colx = 0;
    coly = 0;
    trimblanks = savetrim;
    if (trimblanks == 1)
        for (int i = 0; i < e.lines(); ++i)
            trim(e.rowptr(i));
    *px = e.x;
    *py = e.y;
}

// Editing goes on after leave: the screen as it was before it, the loop's
// settings again, and every row wid characters long.
void resume(Editor& e, const vscreen& shown, int savetrim)
{
    videopage() = shown;
    colx = 14;
    coly = statusrow();
    trimblanks = 0;
    if (savetrim == 1)
        for (int i = 0; i < e.lines(); ++i)
            pad(e.rowptr(i), e.wid());
}

// The name prompt reads its keys with the mouse left to the terminal.
bool asked(const Editor& e, const LeaveCheck& mayleave, bool changed)
{
    con::report_mouse(false);
    const bool leaving = mayleave(changed);
    con::report_mouse(!leaving && e.policy.mouse());
    return leaving;
}

// The view takes the screen's size where it changed, and follows the
// cursor, before each key.
void run(Editor& e, int* px, int* py, const LeaveCheck& mayleave)
{
    const int savetrim = trimblanks;
    trimblanks = 0;
    setup(e, px, py);
    const std::string started = mayleave ? e.policy.image(e.doc) : std::string();
    for (;;) {
        if (!e.policy.refit(e))
            follow(e);
        statusline(e);
        const int retcd = getstring(e.sx, e.screenrow(e.y), &e.x, e.rowptr(e.y), e.wid(), e.policy.keys(), e.claim,
                                    e.policy.edits(e), {.first = e.left, .width = e.viewcols()});
        command(e, retcd);
        if (retcd != retcode::ctrl_w && retcd != retcode::end)
            continue;
        const vscreen shown = videopage();
        leave(e, savetrim, px, py);
        if (!mayleave || asked(e, mayleave, e.policy.image(e.doc) != started))
            return;
        resume(e, shown, savetrim);
    }
}

}  // namespace

int edit(Document& doc, const Policy& policy, int* px, int* py, const LeaveCheck& mayleave)
{
    Editor e(doc, policy);
    e.claim.claims = [&e](const Key& k) { return e.policy.claims(e, k); };
    showice(doc);
    policy.begin(e);
    e.mapped = policy.source().mapped_colours;
    shownotes(e);
    if (policy.mouse())
        con::report_mouse(true);
    run(e, px, py, mayleave);
    con::report_mouse(false);
    con::after_next_key(nullptr);
    return 0;
}

int editcanvas(Canvas& c, int* px, int* py, const LoadedFile& source, const LeaveCheck& mayleave)
{
    const CanvasPolicy policy(source);
    return edit(c, policy, px, py, mayleave);
}

}  // namespace tap
