/*
 * Runs one editing session from console set-up to the outcome of the save. The input name travels
 * in infname: askname fills it, the load reads it and savefile receives it at the end. The
 * LoadedFile must outlive the loop, since both the policy and the save use it.
 */
#include "app/startup.h"

#include "ansifile/filename.h"
#include "ansifile/loader.h"
#include "ansifile/workspace.h"
#include "saving/writer.h"
#include "app/edit.h"
#include "app/emergency.h"
#include "app/editor.h"
#include "app/funkeyhelp.h"
#include "iolib/pagebuf.h"
#include "iolib/screenrows.h"
#include "iolib/settings.h"
#include "platform/console.h"
#include "saving/savecopy.h"
#include "saving/shownname.h"

namespace tap {

void startup_settings()
{
    // Yellow 14 on black 0 packs to 0x0E, the value screen_attr must keep matching.
    con::textcolor(14);
    con::textbackground(0);
    bfore = 14;
    bback = 0;
    insertx = 30;
    inserty = statusrow();
    trimblanks = 0;
    nobeep = 1;
}

void askname(int argc, char** argv)
{
    con::clrscr();
    con::stdout_printf("                            Tapestrium\r\n\n");
    if (argc > 1) {
        // An empty argument counts as no file, and no prompt follows.
        infname = argv[1];
    } else {
        con::stdout_printf("Input file (CR for none)? ");
        infname = con::readline();
    }
}

void note_interrupted_save(const std::string& name)
{
    const std::string copy = interrupted_save_copy(name_to_path(with_ans_extension(name)));
    if (copy.empty())
        return;
    con::clrscr();
    con::stdout_write("\nAn interrupted save left " + shown_name(copy) + "; the file may be incomplete.\nPress key...");
    con::getkey();
    con::clrscr();
}

SaveOutcome startup(int argc, char** argv)
{
    startup_settings();
    defaultattrib = 15;
    colormap.fill(static_cast<char>(defaultattrib));

    askname(argc, argv);
    LoadedFile source;
    // With no name, source stays as constructed and the workspace is edited without a load.
    if (!infname.empty()) {
        note_interrupted_save(infname);
        source = getfile(infname);
    }
    work_loaded();

    int xp = 0;
    int yp = 0;
    trimblanks = 0;
    funkey_help();
    // The save asks for its name where the loop ends; Esc there edits on.
    const WorkspacePolicy policy(source);
    SaveOutcome saved;
    edit(workspace(), policy, &xp, &yp, [&](bool changed) {
        // The callback answers only whether to stop, so the outcome itself leaves through saved.
        const std::optional<SaveOutcome> outcome = savefile(infname, source, changed);
        if (outcome)
            saved = *outcome;
        return outcome.has_value();
    });
    return saved;
}

}  // namespace tap
