#include "ioedc/boxpicker.h"

#include <array>

#include "ioedc/panel.h"
#include "iolib/pagebuf.h"
#include "platform/console.h"

namespace tap {

namespace {

// The sets in the order the keys a to i choose them.
const std::array<const BOXCHARS*, 9> choices = {&single, &duble, &sindub, &dubsin, &ascii,
                                                 &half1,  &half2, &half3,  &solid};

}  // namespace

// The panel is drawn over a copy of the screen, so the picture stays visible
// around it; buffer 1 keeps the screen to put back afterwards.
const BOXCHARS* get_boxchar()
{
    open_panel(boxset_panel());
    con::gotoxy(26, 16);
    const Key k = con::getkey_echo();
    int key = k.typed() ? k.ch : 0;  // an extended key chooses nothing
    if (key >= 'A' && key <= 'Z')
        key += 'a' - 'A';

    restorescreen(1);
    if (key >= 'a' && key <= 'i')
        return choices[static_cast<size_t>(key - 'a')];
    return box;  // any other key keeps the current set
}

}  // namespace tap
