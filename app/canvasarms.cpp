#include "app/canvasarms.h"

#include <string>
#include <string_view>

#include "ansifile/canvas.h"
#include "ansifile/workspace.h"
#include "app/canvaskeys.h"
#include "app/canvaspng.h"
#include "app/glyphbar.h"
#include "app/steps.h"
#include "ioedc/glyphsets.h"
#include "iolib/directvideo.h"
#include "iolib/screenrows.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {
constexpr int cutnote_x = 51;
constexpr const char* cutnote_text = "cut at 9999 rows";
static_assert(canvas_max_rows == 9999);
// A note covers the height and the cut note, between the insert mode and
// the colour synch tags.
constexpr int note_x = 43;
constexpr int note_width = 24;
// Where the view does not start at column 1, the status line says where it
// starts after the height, where the notes of the load and of a floating
// block go over it while they show.
constexpr int leftcol_x = 51;
constexpr char leftcol_mark = 0x11;  // CP437 left-pointing triangle

// After Row and Col: a swatch of the working colour (its foreground left,
// its background right) and its hex; T while typing takes it, i while iCE
// colours are on.
constexpr int swatch_x = 18;
constexpr char swatch = static_cast<char>(0xDD);  // left half block

void colourstatus(const Editor& e)
{
    cputchxy(swatch_x, statusrow(), swatch, e.workingattr());
    con::gotoxy(swatch_x + 1, statusrow());
    con::cprintf("%02X %c%c", e.workingattr(), e.colourtyping ? 'T' : ' ', e.doc.ice() ? 'i' : ' ');
}

}  // namespace

void canvasstatus(const Editor& e)
{
    colourstatus(e);
    glyph_bar(e.glyphset, e.workingattr());
    const int row = statusrow();
    con::gotoxy(43, row);
    con::cprintf("of %d", e.lines());
    if (e.left > 0) {  // the view scrolled sideways: its first column, after a left-pointing triangle
        con::gotoxy(leftcol_x, row);
        con::cprintf("%c%d", leftcol_mark, e.left + 1);
    }
    if (e.cutnote) {
        con::gotoxy(cutnote_x, row);
        con::cputs(cutnote_text);
    }
    if (!e.note.empty()) {
        con::gotoxy(note_x, row);
        con::cprintf("%-*.*s", note_width, note_width, e.note.c_str());
    }
    toolstatus(e);
}

// Straight onto the page, characters only: the cursor stays in the field.
void shownote(const Editor& e)
{
    std::string shown = e.note.substr(0, note_width);
    shown.resize(note_width, ' ');
    sputsxy(note_x, statusrow(), shown.c_str());
}

void clearcutnote(Editor& e)
{
    e.cutnote = false;
    sputsxy(cutnote_x, statusrow(), std::string(std::string_view(cutnote_text).size(), ' ').c_str());
}

void showice(const Document& d) { set_bright_backgrounds(d.ice()); }

void toggleice(Editor& e)
{
    snapshot(e);
    toggle_ice(e.doc);
    showice(e.doc);
}

void writepngarm(Editor& e) { e.note = writepng(e.doc, infname, note_width); }

void depositglyph(Editor& e, int n) { depositchar(e, static_cast<char>(glyph_set(e.glyphset)[static_cast<size_t>(n - 1)])); }

void nextset(Editor& e, int by)
{
    e.glyphset = (e.glyphset + by + glyph_set_count()) % glyph_set_count();
}

void pickcell(Editor& e)
{
    e.special = static_cast<unsigned char>(e.rowptr(e.y)[e.x]);
    e.color = static_cast<unsigned char>(e.attrrow(e.y)[e.x]);
    e.foreground = e.color % 16;
    e.background = (e.color >> 4) % 16;
}

void redoarm(Editor& e) { redostep(e); }

void saucearm(Editor& e)
{
    snapshot(e);
    saucepanel(e.doc, [&e] {
        e.policy.endchange(e);
        snapshot(e);
    });
}

}  // namespace tap
