// The direct-video writers: characters (and one attribute) into the page.
#include <gtest/gtest.h>

#include "iolib/directvideo.h"
#include "platform/console.h"
#include "platform/textpage.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

// Checks that the direct-video writers change exactly the intended bytes of the text page. SetUp
// fills the page with a known character and attribute and takes a snapshot; the tests call the
// writers, and changed() gives the byte offsets that differ from it. A cell is a character byte
// followed by an attribute byte, so column x of row y, both from 1, starts at ((y - 1) * 80 + x -
// 1) * 2. Writing a value equal to the fill would go unseen.
class DirectVideo : public IolibTest {
protected:
    void SetUp() override
    {
        // The base class clears the page, so it must run before the fill.
        IolibTest::SetUp();
        for (int i = 0; i < page_bytes; i += 2) {
            videopage()[i] = '.';
            videopage()[i + 1] = 0x5A;
        }
        before = videopage();
    }

    // Byte offsets where the page differs from before.
    std::vector<int> changed() const
    {
        std::vector<int> out;
        for (int i = 0; i < page_bytes; ++i)
            if (videopage()[i] != before[i])
                out.push_back(i);
        return out;
    }

    vscreen before{};
};

TEST_F(DirectVideo, SputsxyWritesCharactersOnly)
{
    sputsxy(5, 2, "abc");
    EXPECT_EQ(page_text(4, 2, 5), ".abc.");
    // Column 5 of row 2 is cell 84, byte 168; the odd offsets between are attributes.
    EXPECT_EQ(changed(), (std::vector<int>{168, 170, 172}));
}

TEST_F(DirectVideo, SputsxyContinuesOnTheNextRow)
{
    sputsxy(79, 3, "abcd");
    EXPECT_EQ(page_text(79, 3, 2), "ab");
    EXPECT_EQ(page_text(1, 4, 2), "cd");
    EXPECT_EQ(changed().size(), 4u);
}

TEST_F(DirectVideo, SputchxyWritesOneCharacterByte)
{
    sputchxy(80, 25, 'z');
    EXPECT_EQ(page_char(80, 25), 'z');
    EXPECT_EQ(changed(), (std::vector<int>{3998}));
}

TEST_F(DirectVideo, CputchxyWritesCharacterAndLowByteOfAttribute)
{
    cputchxy(1, 1, 'q', 0x171);
    EXPECT_EQ(page_char(1, 1), 'q');
    EXPECT_EQ(page_attr(1, 1), 0x71);
    EXPECT_EQ(changed(), (std::vector<int>{0, 1}));
}

TEST_F(DirectVideo, WritersLeaveTheConsoleAlone)
{
    con::gotoxy(7, 9);
    con::textcolor(3);
    const con::State state = con::state();
    sputsxy(1, 1, "text");
    sputchxy(2, 2, 'x');
    cputchxy(3, 3, 'y', 0x4F);
    EXPECT_EQ(con::state().x, state.x);
    EXPECT_EQ(con::state().y, state.y);
    EXPECT_EQ(con::state().attr, state.attr);
    EXPECT_EQ(keys.presents, 0);
}

TEST_F(DirectVideo, NothingIsWrittenOutsideThePage)
{
    sputsxy(78, 25, "abcdefgh");  // runs off the end of the page
    EXPECT_EQ(page_text(78, 25, 3), "abc");
    sputchxy(1, 26, 'x');
    sputchxy(0, 0, 'x');
    sputchxy(-5, 1, 'x');
    cputchxy(81, 25, 'x', 0x12);
    cputchxy(1, 100000, 'x', 0x12);
    // A cell index computed from these in 32-bit int would overflow, so a range check made only on
    // the result could not be relied on.
    cputchxy(1 << 30, 1 << 30, 'x', 0x12);
    sputsxy(-1 << 30, 1, "abc");
    EXPECT_EQ(changed(), (std::vector<int>{3994, 3996, 3998}));
}

TEST_F(DirectVideo, StartLeftOfThePageWritesOnlyTheInPageCharacters)
{
    sputsxy(-1, 1, "abcd");  // the cells of a and b lie before the page
    EXPECT_EQ(page_text(1, 1, 3), "cd.");
    EXPECT_EQ(changed(), (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace tap::test
