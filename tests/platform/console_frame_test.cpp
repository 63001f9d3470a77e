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

// A note over a row (the progress of a long load) is presented with the rest
// of the page as it is, and the page itself is not changed by it.
TEST(ConsoleFrame, ANoteOverARowLeavesThePageAlone)
{
    ScriptedHost host;
    clear_page();
    con::gotoxy(1, 25);
    con::cputs("under the note");
    con::gotoxy(3, 2);
    const vscreen before = videopage();
    con::show_over(25, "Loading pic.ans ... 45 %", 0x0E);
    EXPECT_TRUE(videopage() == before);
    EXPECT_EQ(host.presents, 1);
    EXPECT_EQ(host.presented, std::make_tuple(25, 25, 0, false));  // the cursor behind the note
    std::string row;
    for (int x = 1; x <= page_cols; ++x)
        row.push_back(static_cast<char>(host.presented_page[static_cast<size_t>(cell_offset(x, 25))]));
    EXPECT_EQ(row, "Loading pic.ans ... 45 %" + std::string(56, ' '));
    EXPECT_EQ(host.presented_page[static_cast<size_t>(cell_offset(70, 25)) + 1], 0x0E);
    EXPECT_EQ(host.presented_page[static_cast<size_t>(cell_offset(1, 2))], before[static_cast<size_t>(cell_offset(1, 2))]);
    EXPECT_EQ(con::wherex(), 3);  // the console's own cursor stays
    EXPECT_EQ(con::wherey(), 2);
}

}  // namespace
}  // namespace tap::test
