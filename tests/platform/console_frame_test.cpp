// Every wait hands the host the whole frame to show: the page, the console
// cursor, the border colour and what attribute bit 7 means. The presenter
// reads nothing else.
#include <functional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/textpage.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::test {
namespace {

TEST(ConsoleFrame, EachWaitPresentsThePageCursorBorderAndBackgrounds)
{
    const struct {
        const char* wait;
        std::function<void()> run;
    } waits[] = {
        {"getkey", [] { con::getkey(); }},
        {"delay", [] { con::delay(5); }},
        {"tone", [] { con::tone(200, 250); }},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.wait);
        ScriptedHost host;
        host.key('k');
        clear_page();
        con::gotoxy(7, 3);
        con::cputs("hi");
        set_border_color(4);
        set_bright_backgrounds(true);
        w.run();
        EXPECT_EQ(host.presents, 1);
        EXPECT_EQ(host.presented, std::make_tuple(9, 3, 4, true));
        EXPECT_TRUE(host.presented_page == videopage());
        EXPECT_EQ(host.presented_page[cell_offset(7, 3)], 'h');
        set_border_color(0);
        set_bright_backgrounds(false);
    }
}

}  // namespace
}  // namespace tap::test
