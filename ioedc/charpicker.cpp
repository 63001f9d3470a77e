#include "ioedc/panel.h"
#include "ioedc/pickers.h"
#include "iolib/pagebuf.h"

namespace tap {

int get_specchar()
{
    savescreen(1);
    savescreen(0);
    panel_colors();
    bwrite_panel(0, specchar_panel());
    restorescreen(0);
    const int code = hexfield(15, "00", 0);
    restorescreen(1);
    return code;
}

}  // namespace tap
