// Canvas mode's page takes the size of the user's screen (never less than
// 80 x 25), and the console's services work on the whole of it; a resize of
// the screen is read as a key only by the reads that ask for it.
#include <string>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/textpage.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::test {
namespace {

// The page back to the PC's 80 x 25 after each test.
class ConsoleScreen : public testing::Test {
protected:
    void SetUp() override { clear_page(); }
    void TearDown() override
    {
        videopage() = vscreen{};
        clear_page();
    }
    ScriptedHost host;
};

TEST_F(ConsoleScreen, ThePageTakesTheScreensSizeNeverLessThanThePCs)
{
    const struct {
        Geometry screen, page;
    } cases[] = {
        {{.rows = 40, .cols = 100}, {.rows = 40, .cols = 100}},
        {{.rows = 40, .cols = 80}, {.rows = 40, .cols = 80}},
        {{.rows = 30, .cols = 60}, {.rows = 30, .cols = 80}},
        {{.rows = 20, .cols = 132}, {.rows = 25, .cols = 132}},
        {{.rows = 10, .cols = 30}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.cols) + " x " + std::to_string(c.screen.rows));
        videopage() = vscreen{};
        host.screen_size = c.screen;
        con::gotoxy(80, 25);
        const bool changed = con::fit_page(0x1E);
        EXPECT_EQ(changed, c.page != Geometry{});
        EXPECT_EQ(videopage().geometry(), c.page);
        EXPECT_EQ(con::rows(), c.page.rows);
        EXPECT_EQ(con::columns(), c.page.cols);
        for (size_t i = 0; changed && i < videopage().size(); i += 2) {
            ASSERT_EQ(videopage()[i], ' ') << "cell " << i / 2;
            ASSERT_EQ(videopage()[i + 1], 0x1E) << "cell " << i / 2;
        }
        EXPECT_EQ(con::wherex(), 80);
        EXPECT_EQ(con::wherey(), 25);
        EXPECT_FALSE(con::fit_page(0x1E)) << "the same size again changes nothing";
    }
}

TEST_F(ConsoleScreen, ThePageShrinksWithTheScreenAndTheCursorStaysOnIt)
{
    host.screen_size = {.rows = 50, .cols = 120};
    con::fit_page(0x07);
    con::gotoxy(110, 45);
    host.screen_size = {.rows = 30, .cols = 90};
    EXPECT_TRUE(con::fit_page(0x07));
    EXPECT_EQ(videopage().geometry(), (Geometry{.rows = 30, .cols = 90}));
    EXPECT_EQ(con::wherex(), 90);
    EXPECT_EQ(con::wherey(), 30);
}

// Placing, writing, wrapping, erasing and scrolling reach the last row and
// column of a larger page, and the direct writers' offsets are the page's.
TEST_F(ConsoleScreen, TheConsoleWorksOnTheWholeOfALargerPage)
{
    host.screen_size = {.rows = 40, .cols = 100};
    con::fit_page(0x07);
    const vscreen& page = videopage();
    con::gotoxy(99, 39);
    con::cputs("abc");  // c wraps to the start of row 40
    EXPECT_EQ(page[page.offset(99, 39)], 'a');
    EXPECT_EQ(page[page.offset(100, 39)], 'b');
    EXPECT_EQ(page[page.offset(1, 40)], 'c');
    EXPECT_EQ(con::mode_offset(1, 40), page.offset(1, 40));

    con::gotoxy(50, 40);
    con::textbackground(4);
    con::clreol();
    EXPECT_EQ(page[page.offset(100, 40) + 1] >> 4, 4) << "erased to the last column";

    con::gotoxy(100, 40);
    con::cputs("z");  // past the last cell: the page scrolls up a row
    EXPECT_EQ(page[page.offset(100, 39)], 'z');
    EXPECT_EQ(page[page.offset(1, 39)], 'c');

    con::gotoxy(1, 1);
    con::gotoxy(101, 40);
    EXPECT_EQ(con::wherex(), 1) << "off the page: ignored";
    con::gotoxy(100, 40);
    EXPECT_EQ(con::wherex(), 100);
}

TEST_F(ConsoleScreen, OnlyTheReadsThatAskForThemSeeAResize)
{
    host.key('a').resize({.rows = 40, .cols = 90}).key('b').resize({.rows = 30, .cols = 80}).key('c');
    int notes = 0;
    con::after_next_key([&] { ++notes; });
    EXPECT_EQ(con::getkey_or_resize(), Key::character('a'));
    EXPECT_EQ(notes, 1);
    con::after_next_key([&] { ++notes; });
    EXPECT_EQ(con::getkey_or_resize(), Key::resized());
    EXPECT_EQ(notes, 1) << "a resize is no key: the note stays";
    EXPECT_EQ(host.screen().rows, 40);
    EXPECT_EQ(con::getkey(), Key::character('b'));
    EXPECT_EQ(notes, 2);
    EXPECT_EQ(con::getkey(), Key::character('c')) << "getkey passes over the resize";
    EXPECT_EQ(host.screen().rows, 30);
}

}  // namespace
}  // namespace tap::test
