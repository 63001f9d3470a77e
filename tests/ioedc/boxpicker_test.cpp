/*
 * Drives the box set picker with scripted keys and checks which set it returns, that it reads its
 * whole key and that the page looks as before once it is done. The fixture paints a page, keeps a
 * copy of it and puts the global box back after each test. The last test looks at the page, the
 * buffers and the cursor while the picker is still waiting.
 */
#include "ioedc/boxpicker.h"

#include <gtest/gtest.h>

#include <functional>

#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/console.h"
#include "tests/ioedc/panelcheck.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

class BoxPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_settings();
        reset_pagebufs();
        binit(2);
        // On a blank page a cell that was not put back could go unnoticed. The copy is taken after
        // the pattern, as the tests compare against it.
        test::fill_page_with_pattern();
        before = videopage();
        saved = box;
    }
    void TearDown() override { box = saved; }

    // Runs the picker from the given current set on the given keys; every key
    // must be read and the screen must come back unchanged.
    const BOXCHARS* pick(const BOXCHARS* current, const std::function<void(test::ScriptedHost&)>& keys)
    {
        test::ScriptedHost host;
        keys(host);
        box = current;
        const BOXCHARS* chosen = get_boxchar();
        EXPECT_EQ(host.keys_left(), 0u) << "the whole key is read";
        EXPECT_EQ(test::first_difference(videopage(), before), "") << "the screen comes back";
        return chosen;
    }

    vscreen before{};
    const BOXCHARS* saved = nullptr;
};

TEST_F(BoxPicker, LettersChooseTheSetsInEitherCase)
{
    const BOXCHARS* const order[] = {&single, &duble, &sindub, &dubsin, &ascii, &half1, &half2, &half3, &solid};
    // The letter's distance from a is the index into order: i = 3 sends d, then D, and expects
    // dubsin.
    for (int i = 0; i < 9; ++i) {
        // Start from a set the key does not choose, so keeping it would show.
        const BOXCHARS* from = i == 0 ? &solid : &single;
        EXPECT_EQ(pick(from, [&](auto& h) { h.key('a' + i); }), order[i]) << static_cast<char>('a' + i);
        EXPECT_EQ(pick(from, [&](auto& h) { h.key('A' + i); }), order[i]) << static_cast<char>('A' + i);
    }
}

TEST_F(BoxPicker, AnyOtherKeyKeepsTheCurrentSet)
{
    // The letter j is the first one past the nine sets (a to i), and 0xE1 is a with bit 7 set, so
    // a picker that dropped that bit would choose single.
    const std::function<void(test::ScriptedHost&)> others[] = {
        [](auto& h) { h.key('j'); },   [](auto& h) { h.key('J'); },   [](auto& h) { h.key('z'); },
        [](auto& h) { h.key('1'); },   [](auto& h) { h.key(' '); },   [](auto& h) { h.esc(); },
        [](auto& h) { h.enter(); },    [](auto& h) { h.key(0xE1); },  [](auto& h) { h.fkey(6); },
        // Scan codes that read as the letters 'H' and 'G' still choose nothing.
        [](auto& h) { h.key(KeyName::up); }, [](auto& h) { h.key(KeyName::home); },
    };
    // Two different current sets, so that returning one fixed set for unknown keys would fail.
    for (const BOXCHARS* current : {&sindub, &half2}) {
        for (size_t i = 0; i < std::size(others); ++i)
            EXPECT_EQ(pick(current, others[i]), current) << "key case " << i;
    }
}

TEST_F(BoxPicker, PanelIsShownOverTheScreenWhileTheKeyIsRead)
{
    test::ScriptedHost host;
    host.key('c');
    vscreen shown{};
    vscreen panel_page{};
    con::State cursor;
    // The copies are made just before the key is read, because the panel is gone again when
    // get_boxchar returns.
    host.before_read = [&](int) {
        shown = videopage();
        panel_page = *sbuff[0];
        cursor = con::state();
    };
    get_boxchar();

    const vscreen want = test::with_panel(before, test::boxset_text());
    EXPECT_EQ(test::first_difference(panel_page, want), "") << "page buffer 0";
    EXPECT_EQ(test::first_difference(shown, want), "") << "the screen";
    EXPECT_EQ(test::first_difference(*sbuff[1], before), "") << "page buffer 1 keeps the screen";
    EXPECT_EQ(cursor.x, 26);
    EXPECT_EQ(cursor.y, 16);
    // Unlike the cursor, these two are read after the return, so they check the colours the picker
    // leaves set.
    EXPECT_EQ(bback, 7);
    EXPECT_EQ(bfore, 1);
}

}  // namespace
}  // namespace tap
