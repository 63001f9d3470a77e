#include "app/canvasarms.h"

#include <string>
#include <string_view>

#include "ansifile/canvas.h"
#include "ansifile/workspace.h"
#include "app/canvaskeys.h"
#include "app/canvaspng.h"
#include "iolib/directvideo.h"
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

}  // namespace

void canvasstatus(const Editor& e)
{
    con::gotoxy(43, 24);
    con::cprintf("of %d", e.lines());
    if (e.cutnote) {
        con::gotoxy(cutnote_x, 24);
        con::cputs(cutnote_text);
    }
    if (!e.note.empty()) {
        con::gotoxy(note_x, 24);
        con::cprintf("%-*.*s", note_width, note_width, e.note.c_str());
    }
    toolstatus(e);
}

// Straight onto the page, characters only: the cursor stays in the field.
void clearcutnote(Editor& e)
{
    e.cutnote = false;
    sputsxy(cutnote_x, 24, std::string(std::string_view(cutnote_text).size(), ' ').c_str());
}

void showice(const Document& d) { set_bright_backgrounds(d.ice()); }

void toggleice(Editor& e)
{
    toggle_ice(e.doc);
    showice(e.doc);
}

void writepngarm(Editor& e) { e.note = writepng(e.doc, infname, note_width); }

}  // namespace tap
