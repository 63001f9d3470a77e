#include "ioedc/panel.h"
#include "ioedc/pickers.h"
#include "iolib/pagebuf.h"
#include "platform/console.h"

namespace tap {

// The help page covers the whole screen, status line and key bar included.
void do_help()
{
    savescreen(1);
    panel_colors();
    bclear(0);
    bwrite_panel(0, help_panel());
    restorescreen(0);
    if (con::getch() == 0)
        con::getch();  // the scan code of an extended key
    restorescreen(1);
}

}  // namespace tap
