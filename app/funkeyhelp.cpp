/*
 * Draws the ten function-key labels on the key row and leaves the colours at 14 on 0 for the text
 * that follows.
 */
#include <array>

#include "app/funkeyhelp.h"
#include "iolib/screenrows.h"
#include "platform/console.h"

namespace tap {

namespace {
constexpr std::array<const char*, 10> keyhelp = {
    "1Help", "2Symbol", "3Color", "4 UNDO", "5SelCol", "6SelBox", "7MkBox", "8UnBox", "9HzLin", "0VrLin",
};
}  // namespace

void funkey_help()
{
    con::textcolor(1);
    con::textbackground(7);
    // Labels start at columns 1, 9, ... 73; with at most seven characters each, they can't touch.
    for (int i = 0; i < 10; ++i) {
        con::gotoxy(8 * i + 1, keyrow());
        con::cprintf("%s", keyhelp[i]);
    }
    con::textcolor(14);
    con::textbackground(0);
}

}  // namespace tap
