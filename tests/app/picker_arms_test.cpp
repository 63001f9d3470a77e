// The picker arms of the editing loop: what the loop does with each result.
#include "tests/app/edit_fixture.h"

namespace tap::test {
namespace {

// The byte offset of the first difference between two pages, or -1.
int first_difference(const std::string& a, const std::string& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

TEST_F(EditLoop, ColourPickerSetsTheWorkingColoursFromTheNextPass)
{
    std::vector<unsigned char> status;
    keys.fkey(5).type("4E");
    keys.before_read = [&](int) { status.push_back(page_attr(1, 24)); };
    run();
    ASSERT_GE(status.size(), 4u);  // F5, 4, E, End
    EXPECT_EQ(status[0], 0x1F);
    EXPECT_EQ(status.back(), 0x4E);  // yellow on red
}

TEST_F(EditLoop, ColourPickerResultIsWhatPaintUses)
{
    keys.fkey(5).type("4E").fkey(3).fkey(3);
    run();
    EXPECT_EQ(attr(0, 0), 0x4E);
    EXPECT_EQ(attr(0, 1), 15);
}

TEST_F(EditLoop, DepositInColumn80StaysThere)
{
    keys.fkey(2).type("c9");
    right(79);
    keys.ctrl('l').ctrl('l');
    run();
    EXPECT_EQ(text(0)[79], '\xC9');
    EXPECT_EQ(text(0)[78], ' ');
    EXPECT_EQ(xp, 79);
    EXPECT_EQ(page_char(80, 1), 0xC9);
}

TEST_F(EditLoop, DepositRunsAndKeepsTheCellsColour)
{
    colormap[1] = 0x4F;
    keys.fkey(2).type("b0").ctrl('l').ctrl('l').ctrl('l');
    run();
    EXPECT_EQ(text(0).substr(0, 4), "\xB0\xB0\xB0 ");
    EXPECT_EQ(attr(0, 1), 0x4F);
    EXPECT_EQ(page_attr(2, 1), 0x4F);
    EXPECT_EQ(xp, 3);
}

TEST_F(EditLoop, BoxPickerChangesTheSetForLaterBoxes)
{
    keys.fkey(6).key('b').fkey(7);
    right(2);
    down(1);
    keys.fkey(7);
    run();
    EXPECT_EQ(box, &duble);
    EXPECT_EQ(text(0).substr(0, 3), "\xC9\xCD\xBB");
}

TEST_F(EditLoop, PanelsLeaveTheScreenAsItWas)
{
    std::vector<std::string> pages;
    keys.fkey(1).key('x').fkey(6).key('z').fkey(2).enter().fkey(5).esc();
    keys.before_read = [&](int) {
        pages.emplace_back(reinterpret_cast<const char*>(videopage().data()), page_bytes);
    };
    run();
    // Reads: F1 (0) key (1) F6 (2) z (3) F2 (4) Enter (5) F5 (6) Esc (7) End (8).
    ASSERT_EQ(pages.size(), 9u);
    for (const size_t after : {2u, 4u, 6u})
        EXPECT_EQ(first_difference(pages[after], pages[0]), -1) << "after read " << after;
    // Esc in the colour picker chose its default 07, so only the status line's
    // colours may differ after it.
    const int row24 = cell_offset(1, 24);
    EXPECT_EQ(first_difference(pages[8].substr(0, row24), pages[0].substr(0, row24)), -1);
    EXPECT_EQ(first_difference(pages[8].substr(row24 + 160), pages[0].substr(row24 + 160)), -1);
    EXPECT_EQ(static_cast<unsigned char>(pages[8][row24 + 1]), 0x07);
}

}  // namespace
}  // namespace tap::test
