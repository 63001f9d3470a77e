#include "ioedc/panel.h"
#include "ioedc/pickers.h"
#include "iolib/pagebuf.h"
#include "platform/console.h"

namespace tap {

namespace {

// A help page covers the whole screen, status line and key bar included, until a key.
void showpage(const PanelText& page)
{
    panel_colors();
    bclear(0);
    bwrite_panel(0, page);
    restorescreen(0);
    con::getkey();
}

}  // namespace

void do_help()
{
    savescreen(1);
    showpage(help_panel());
    restorescreen(1);
}

void do_canvas_help()
{
    savescreen(1);
    showpage(canvas_first_help_panel());
    showpage(canvas_help_panel());
    showpage(canvas_drawing_help_panel());
    showpage(canvas_tools_help_panel());
    restorescreen(1);
}

}  // namespace tap
