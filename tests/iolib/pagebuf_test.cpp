// The page-buffer pool: growth, copies, clearing and writing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iolib/pagebuf.h"
#include "platform/textpage.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

// Exercises a pool of 80 by 25 page buffers, two bytes a cell: the character, then its attribute.
// Buffers come into being when a call names them, and sbuff and buffers show how far the pool has
// grown. PoolLifecycle starts from an empty pool to watch that growth, while PageBuffers starts
// with buffers 0 and 1 zeroed, so any byte that is not zero was written by the test. Pool, colours
// and video page are globals shared by all these calls.
bool all_zero(const vscreen& page)
{
    for (const unsigned char b : page)
        if (b != 0)
            return false;
    return true;
}

// The pool's life from program start: each test begins with the pool reset.
class PoolLifecycle : public ::testing::Test {
protected:
    // The pool is global, so buffers left by an earlier test would spoil the checks on an empty
    // one.
    void SetUp() override { reset_pagebufs(); }
    void TearDown() override { reset_pagebufs(); }
};

TEST_F(PoolLifecycle, FirstUseOfBuffer1)
{
    EXPECT_TRUE(buffers == 0 && crtscreen == nullptr) << "empty pool, no adapter decision at start";
    for (const vptr p : sbuff)
        EXPECT_EQ(p, nullptr) << "all entries null at start";

    // A value other than zero, so the saved page can be told from a new buffer.
    videopage().fill(0x33);
    savescreen(1);
    // Numbers start at 0, so naming buffer n needs n + 1 buffers: 1 gives two, and 5 further down
    // gives six.
    EXPECT_EQ(buffers, 2) << "naming buffer 1 first allocates two buffers";
    EXPECT_TRUE(sbuff[0] != nullptr && sbuff[1] != nullptr && sbuff[2] == nullptr) << "entries 0 and 1 allocated";
    EXPECT_TRUE(crtscreen == &videopage() && monochrome == 0) << "the colour page was chosen";
    // Fatal, because a null entry is dereferenced two lines on.
    ASSERT_NE(sbuff[1], nullptr);
    EXPECT_TRUE(all_zero(*sbuff[0])) << "a new buffer holds zero bytes";
    EXPECT_TRUE(*sbuff[1] == videopage()) << "buffer 1 holds the saved page";

    restorescreen(0);
    EXPECT_TRUE(all_zero(videopage())) << "restoring a fresh buffer shows a page of NULs";

    const vptr zero = sbuff[0];
    // Also fills buffer 0 with blanks in 0x0F, which the copyscreen check below relies on.
    bclear(0);
    EXPECT_TRUE(buffers == 2 && sbuff[0] == zero) << "naming buffer 0 later allocates nothing";

    // The source comes first. Source 5 makes the pool grow but is not copied; a copy would have
    // turned buffer 0 into zeros.
    copyscreen(5, 0);
    EXPECT_EQ(buffers, 6) << "copyscreen(5, 0) grows the pool to six";
    EXPECT_TRUE((*sbuff[0])[0] == ' ' && (*sbuff[0])[1] == 0x0F) << "copyscreen(5, 0) copies nothing";
    EXPECT_TRUE(all_zero(*sbuff[5])) << "buffer 5 is new and zero";

    // Number 15 would need sixteen buffers, but the pool stops at ten, numbered 0 to 9.
    binit(15);
    EXPECT_EQ(buffers, 10) << "growth stops at ten buffers";
    for (const vptr p : sbuff)
        EXPECT_NE(p, nullptr) << "all ten entries allocated";

    // 12, 10, -1 and 11 all lie outside 0 to 9.
    bwrite(12, 1, 1, "x");
    cwrite(10, 1, 1, "x", "\x07");
    bclear(-1);
    savescreen(11);
    EXPECT_EQ(buffers, 10) << "a number beyond the pool changes nothing";
}

TEST_F(PoolLifecycle, CaptureBeforeAnyBuffer)
{
    std::vector<char> area(page_bytes, 0);
    videopage().fill(0x44);
    save2buff(area.data());
    EXPECT_TRUE(crtscreen == &videopage() && monochrome == 0) << "a capture makes the adapter decision";
    EXPECT_TRUE(buffers == 0 && sbuff[0] == nullptr) << "a capture allocates no buffer";
    EXPECT_EQ(area, std::vector<char>(page_bytes, 0x44)) << "the caller's area holds the page";
}

TEST_F(PoolLifecycle, ResetFreesTheBuffersAndRestoresTheColours)
{
    binit(3);
    // Colours other than the defaults, so the checks for 15 and 0 prove that the reset set them.
    bfore = 2;
    bback = 4;
    reset_pagebufs();
    EXPECT_EQ(buffers, 0);
    for (const vptr p : sbuff)
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(crtscreen, nullptr);
    EXPECT_EQ(bfore, 15);
    EXPECT_EQ(bback, 0);
}

class PageBuffers : public IolibTest {
protected:
    void SetUp() override
    {
        // Must come first: it leaves buffers 0 and 1 allocated, and the next lines dereference
        // them.
        IolibTest::SetUp();
        sbuff[0]->fill(0);
        sbuff[1]->fill(0);
    }
    vscreen& buf(int b) { return *sbuff[b]; }

    // Lists the offsets of written bytes in rising order, even for characters and odd for
    // attributes. A byte written as 0 does not show.
    std::vector<int> nonzero(int b)
    {
        std::vector<int> out;
        for (int i = 0; i < page_bytes; ++i)
            if (buf(b)[i] != 0)
                out.push_back(i);
        return out;
    }
};

TEST_F(PageBuffers, BwritePutsCharactersAndAttributeAtTheCell)
{
    bfore = 14;
    bback = 1;
    // Column 5, row 2 starts at ((2 - 1) * 80 + 4) * 2 = 168, and the attribute is 1 * 16 + 14 =
    // 0x1E.
    bwrite(0, 5, 2, "AB");
    EXPECT_EQ(buf(0)[168], 'A');
    EXPECT_EQ(buf(0)[169], 0x1E);
    EXPECT_EQ(buf(0)[170], 'B');
    EXPECT_EQ(buf(0)[171], 0x1E);
    EXPECT_EQ(nonzero(0), (std::vector<int>{168, 169, 170, 171}));
}

TEST_F(PageBuffers, BwriteContinuesOnTheNextRow)
{
    // Cells lie in one run: column 80 of row 1 is at 158, and 160 is column 1 of row 2.
    bwrite(1, 80, 1, "ab");
    EXPECT_EQ(buf(1)[158], 'a');
    EXPECT_EQ(buf(1)[160], 'b');
}

TEST_F(PageBuffers, AttributeIsTheLowByteOfBackTimes16PlusFore)
{
    bfore = 15;
    bback = 31;  // 31 * 16 + 15 = 511: low byte 0xFF
    bwrite(0, 1, 1, "x");
    EXPECT_EQ(buf(0)[1], 0xFF);
}

TEST_F(PageBuffers, CwriteTakesOneAttributePerCharacter)
{
    cwrite(0, 3, 4, "xyz", "\x1f\x2e\x8d");
    const int at = ((4 - 1) * 80 + 2) * 2;
    EXPECT_EQ(buf(0)[at], 'x');
    EXPECT_EQ(buf(0)[at + 1], 0x1F);
    EXPECT_EQ(buf(0)[at + 3], 0x2E);
    EXPECT_EQ(buf(0)[at + 5], 0x8D);
    EXPECT_EQ(nonzero(0).size(), 6u);
}

TEST_F(PageBuffers, EmptyStringChangesNothing)
{
    bwrite(0, 10, 10, "");
    cwrite(1, 10, 10, "", "");
    EXPECT_TRUE(nonzero(0).empty());
    EXPECT_TRUE(nonzero(1).empty());
}

TEST_F(PageBuffers, WritesStopAtTheEndOfThePage)
{
    // The start is (24 * 80 + 78) * 2 = 3996, so two cells fit and "cdef" is dropped.
    bwrite(0, 79, 25, "abcdef");
    cwrite(1, 80, 25, "abc", "\x01\x02\x03");
    EXPECT_EQ(nonzero(0), (std::vector<int>{3996, 3997, 3998, 3999}));
    EXPECT_EQ(nonzero(1), (std::vector<int>{3998, 3999}));
    bwrite(0, 1, 26, "x");
    // A row of this size times 80 does not fit a 32-bit int; the position must still count as off
    // the page.
    bwrite(0, 1 << 30, 1 << 30, "x");
    EXPECT_EQ(nonzero(0).size(), 4u);
}

TEST_F(PageBuffers, BclearFillsWithBlanksInTheSingleColour)
{
    bfore = 1;
    bback = 7;
    bclear(1);
    for (int i = 0; i < page_bytes; i += 2) {
        // Fatal, so a wrong fill stops at its first bad cell.
        ASSERT_EQ(buf(1)[i], ' ');
        ASSERT_EQ(buf(1)[i + 1], 0x71);
    }
    EXPECT_TRUE(nonzero(0).empty()) << "another buffer changed";
}

TEST_F(PageBuffers, SaveAndRestoreCopyTheWholePage)
{
    // The pattern repeats only every 256 bytes, so a copy shifted by a few bytes would show.
    for (int i = 0; i < page_bytes; ++i)
        videopage()[i] = static_cast<unsigned char>(i * 7);
    const vscreen shown = videopage();
    savescreen(1);
    EXPECT_TRUE(buf(1) == shown);
    videopage().fill(0);
    restorescreen(1);
    EXPECT_TRUE(videopage() == shown);
}

TEST_F(PageBuffers, Save2buffCopiesIntoTheCallersArea)
{
    videopage().fill(0x21);
    // Eight guard bytes after the page catch a copy that runs too far.
    std::vector<char> area(page_bytes + 8, 'G');
    save2buff(area.data());
    for (int i = 0; i < page_bytes; ++i)
        ASSERT_EQ(area[i], 0x21);
    EXPECT_EQ(std::string(area.end() - 8, area.end()), "GGGGGGGG");
}

TEST_F(PageBuffers, CopyscreenCopiesFromBuffers0To4Only)
{
    // Makes sure entries 4 and 5 exist before they are filled directly.
    binit(6);
    bfore = 2;
    bclear(0);
    copyscreen(0, 1);
    EXPECT_TRUE(buf(1) == buf(0));

    sbuff[4]->fill(0x66);
    sbuff[1]->fill(0);
    copyscreen(4, 1);
    EXPECT_EQ(buf(1)[123], 0x66);

    sbuff[5]->fill(0x77);
    // Cleared again, or the 0x66 bytes from the copy before would look like a copy from buffer 5.
    sbuff[1]->fill(0);
    copyscreen(5, 1);
    EXPECT_TRUE(nonzero(1).empty());
}

TEST_F(PageBuffers, BorderSetsTheColourOutsideThePage)
{
    border(4);
    EXPECT_EQ(border_color(), 4);
    border(0x10C);  // the low byte is 0x0C
    EXPECT_EQ(border_color(), 12);
    border(0);
}

}  // namespace
}  // namespace tap::test
