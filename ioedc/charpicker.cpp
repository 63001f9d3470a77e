/*
 * Asks for a character code in hex on a panel, then restores the screen.
 */
#include "ioedc/panel.h"
#include "ioedc/pickers.h"
#include "iolib/pagebuf.h"

namespace tap {

int get_specchar()
{
    open_panel(specchar_panel());
    const int code = hexfield(15, "00", 0);
    restorescreen(1);
    return code;
}

}  // namespace tap
