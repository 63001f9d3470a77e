// Start-up in canvas mode: the same settings, banner and input name as the
// default mode, then the whole file into a canvas, edited and saved as one.
#include <sys/stat.h>

#include "ansifile/canvas.h"
#include "ansifile/filename.h"
#include "ansifile/workspace.h"
#include "app/canvassave.h"
#include "app/edit.h"
#include "app/emergency.h"
#include "app/funkeyhelp.h"
#include "app/startup.h"
#include "iolib/settings.h"
#include "platform/console.h"

namespace tap {

namespace {

bool regular_file(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// As the default mode's loader names and opens the file; one that is not
// there starts a new canvas of one screen.
Canvas loadcanvas(std::string& name)
{
    con::clrscr();
    if (name.empty())
        return blank_canvas();
    if (name.find('.') == std::string::npos)
        name += ".ans";
    const std::string path = name_to_path(name);
    if (!regular_file(path)) {
        con::stdout_write("\nNew file.\n");
        con::delay(500);
        con::clrscr();
        return blank_canvas();
    }
    Canvas c = load_canvas(name);
    con::clrscr();
    return c;
}

}  // namespace

int canvas_startup(int argc, char** argv)
{
    startup_settings();
    askname(argc, argv);
    static Canvas canvas;  // outlives the call: an emergency after it may still save it
    canvas = loadcanvas(infname);
    const LoadedFile source = canvas_source(infname, canvas);
    emergency_canvas(&canvas);

    int xp = 0;
    int yp = 0;
    trimblanks = 0;
    funkey_help();
    editcanvas(canvas, &xp, &yp);
    savecanvas(canvas, source);
    return 0;
}

}  // namespace tap
