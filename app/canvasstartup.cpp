// Start-up in canvas mode: the same settings, banner and input name as the
// default mode, then the whole file into a canvas, edited and saved as one.
#include "ansifile/canvas.h"
#include "ansifile/filename.h"
#include "ansifile/loadedfile.h"
#include "ansifile/workspace.h"
#include "app/canvassave.h"
#include "app/edit.h"
#include "app/emergency.h"
#include "app/funkeyhelp.h"
#include "app/startup.h"
#include "iolib/settings.h"
#include "platform/console.h"
#include "platform/textpage.h"
#include "saving/emergency.h"

namespace tap {

namespace {

// As the default mode's loader names and opens the file; one it cannot open
// (missing, unreadable, not a regular file) starts a new canvas of one
// screen, after the same "New file." note. source: what the one open and
// read found of the file, nothing for a new one.
// width: a new canvas's, and that of a file whose SAUCE record gives none.
Canvas loadcanvas(std::string& name, LoadedFile& source, int width)
{
    con::clrscr();
    source = LoadedFile{};
    if (name.empty())
        return blank_canvas(canvas_new_rows, width);
    name = with_ans_extension(name);
    note_interrupted_save(name);
    // A canvas wider than the terminal scrolls sideways: every width a
    // record can give (up to 255 columns) is taken.
    Loaded l = load_canvas(name, width);
    source = l.source;
    if (!source.known) {
        con::stdout_write("\nNew file.\n");
        con::delay(500);
    }
    con::clrscr();
    return std::move(l.doc);
}

}  // namespace

SaveOutcome canvas_startup(int argc, char** argv, int width)
{
    startup_settings();
    askname(argc, argv);
    static Canvas canvas;  // outlives the call: an emergency after it may still save it
    LoadedFile source;
    canvas = loadcanvas(infname, source, width);
    emergency_canvas(&canvas);
    work_loaded();

    int xp = 0;
    int yp = 0;
    trimblanks = 0;
    funkey_help();
    SaveOutcome saved;
    editcanvas(canvas, &xp, &yp, source, [&](bool changed) {
        const std::optional<SaveOutcome> outcome = savecanvas(canvas, infname, source, changed);
        if (outcome)
            saved = *outcome;
        return outcome.has_value();
    });
    return saved;
}

SaveOutcome canvas_startup(int argc, char** argv) { return canvas_startup(argc, argv, page_cols); }

}  // namespace tap
