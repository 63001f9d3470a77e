// Row commands, colour synch, deposit and undo, through the editing loop.
#include <functional>

#include "tests/app/edit_fixture.h"

namespace tap::test {
namespace {

// Rows of 80 distinct characters in row-specific attributes.
class RowCommands : public EditLoop {
protected:
    void SetUp() override
    {
        EditLoop::SetUp();
        for (int r = 0; r < 22; ++r) {
            settext(r, fullrow(r));
            for (int c = 0; c < 80; ++c)
                colormap[r * ws_stride + c] = static_cast<char>(r + 1);
        }
    }
    static std::string fullrow(int r)
    {
        std::string t;
        for (int c = 0; c < 80; ++c)
            t.push_back(static_cast<char>('A' + (r + c) % 26));
        return t;
    }
    static bool rowattrs(int r, unsigned char a)
    {
        for (int c = 0; c < 80; ++c)
            if (attr(r, c) != a)
                return false;
        return true;
    }
};

TEST_F(RowCommands, DeleteRowWithSynchOffLeavesColoursInPlace)
{
    down(4);
    keys.ctrl('y');
    EXPECT_EQ(run(), 0);
    for (int r = 4; r < 21; ++r)
        EXPECT_EQ(text(r), fullrow(r + 1)) << r;
    EXPECT_EQ(text(21), std::string(80, ' '));
    for (int r = 0; r < 22; ++r)
        EXPECT_TRUE(rowattrs(r, static_cast<unsigned char>(r + 1))) << r;
    EXPECT_EQ(xp, 0);
    EXPECT_EQ(yp, 4);
}

TEST_F(RowCommands, DeleteRowWithSynchOnMovesColours)
{
    keys.ctrl('k');
    down(4);
    keys.ctrl('y');
    run();
    for (int r = 4; r < 21; ++r) {
        EXPECT_EQ(text(r), fullrow(r + 1));
        EXPECT_TRUE(rowattrs(r, static_cast<unsigned char>(r + 2))) << r;
    }
    EXPECT_TRUE(rowattrs(21, 15));
    EXPECT_TRUE(rowattrs(3, 4));
}

TEST_F(RowCommands, DeleteRowThenUndoLeavesTheRowBlank)
{
    down(4);
    keys.ctrl('y').fkey(4);
    run();
    for (int r = 0; r < 22; ++r)
        EXPECT_EQ(text(r), r == 4 ? std::string(80, ' ') : fullrow(r)) << r;
}

TEST_F(RowCommands, DeleteLastRowBlanksOnlyIt)
{
    keys.ctrl('k');
    down(21);
    keys.ctrl('y');
    run();
    EXPECT_EQ(text(20), fullrow(20));
    EXPECT_EQ(text(21), std::string(80, ' '));
    EXPECT_TRUE(rowattrs(20, 21));
    EXPECT_TRUE(rowattrs(21, 15));
}

TEST_F(RowCommands, SplitInTheMiddle)
{
    down(2);
    right(10);
    keys.ctrl('n');
    run();
    EXPECT_EQ(text(2), fullrow(2).substr(0, 10) + std::string(70, ' '));
    EXPECT_EQ(text(3), fullrow(2).substr(10) + std::string(10, ' '));
    for (int r = 4; r < 22; ++r)
        EXPECT_EQ(text(r), fullrow(r - 1)) << r;
    EXPECT_EQ(xp, 0);
    EXPECT_EQ(yp, 3);
    for (int r = 0; r < 22; ++r)
        EXPECT_TRUE(rowattrs(r, static_cast<unsigned char>(r + 1)));
}

TEST_F(RowCommands, SplitInColumn1InsertsABlankRowAbove)
{
    down(2);
    keys.ctrl('n');
    run();
    EXPECT_EQ(text(2), std::string(80, ' '));
    EXPECT_EQ(text(3), fullrow(2));
    EXPECT_EQ(yp, 3);
}

TEST_F(RowCommands, SplitInRow22CutsTheRowAndStays)
{
    down(21);
    right(10);
    keys.ctrl('n');
    run();
    EXPECT_EQ(text(21), fullrow(21).substr(0, 10) + std::string(70, ' '));
    EXPECT_EQ(text(20), fullrow(20));
    EXPECT_EQ(xp, 10);
    EXPECT_EQ(yp, 21);
}

TEST_F(RowCommands, SplitWithSynchOnMovesTheColoursBelow)
{
    keys.ctrl('k');
    down(2);
    right(10);
    keys.ctrl('n');
    run();
    EXPECT_TRUE(rowattrs(2, 3));
    EXPECT_TRUE(rowattrs(3, 4));  // the new row keeps its position's colours
    for (int r = 4; r < 22; ++r)
        EXPECT_TRUE(rowattrs(r, static_cast<unsigned char>(r))) << r;
}

struct ZapCase {
    const char* name;
    std::vector<ScriptKey> answer;
    bool synch;
    bool zaps;
};

class Zap : public RowCommands, public ::testing::WithParamInterface<ZapCase> {};

TEST_P(Zap, BlanksOnlyOnYes)
{
    const auto& p = GetParam();
    if (p.synch)
        keys.ctrl('k');
    down(5);
    right(3);
    keys.ctrl('z');
    for (const ScriptKey& k : p.answer)
        keys.key(k);
    run();
    for (int r = 0; r < 22; ++r) {
        EXPECT_EQ(text(r), p.zaps ? std::string(80, ' ') : fullrow(r)) << r;
        EXPECT_TRUE(rowattrs(r, p.zaps && p.synch ? 15 : static_cast<unsigned char>(r + 1))) << r;
        EXPECT_EQ(colormap[r * ws_stride + 80], 0);
    }
    EXPECT_EQ(xp, p.zaps ? 0 : 3);
    EXPECT_EQ(yp, p.zaps ? 1 : 5);
}

const ZapCase zaps[] = {
    {"UpperY", {'Y'}, false, true},
    {"LowerY", {'y'}, false, true},
    {"YWithSynch", {'Y'}, true, true},
    {"N", {'N'}, false, false},
    {"Esc", {27}, true, false},
    {"FunctionKeyReadWhole", {fkey_name(1)}, false, false},
    {"AltYIsNoY", {Key::character('Y', mod::alt)}, false, false},
    {"ShiftF1", {Key::named(KeyName::f1, mod::shift)}, false, false},
};
INSTANTIATE_TEST_SUITE_P(RowCommands, Zap, ::testing::ValuesIn(zaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowCommands, ZapShowsItsQuestion)
{
    std::string row24;
    keys.ctrl('z').key('n');
    keys.before_read = [&](int n) {
        if (n == 1)
            row24 = page_row(24);
    };
    run();
    EXPECT_EQ(row24, "Zap entire screen -- you sure (Y/N)?" + std::string(44, ' '));
}

TEST_F(RowCommands, ZapThenUndoRestoresEverything)
{
    keys.ctrl('k').ctrl('z').key('Y').fkey(4);
    run();
    for (int r = 0; r < 22; ++r) {
        EXPECT_EQ(text(r), fullrow(r));
        EXPECT_TRUE(rowattrs(r, static_cast<unsigned char>(r + 1)));
    }
}

TEST_F(RowCommands, SynchToggleShowsOnStatusLine)
{
    std::vector<std::string> shown;
    keys.ctrl('k').ctrl('k');
    keys.before_read = [&](int) { shown.push_back(page_text(68, 24, 11)); };
    run();
    ASSERT_EQ(shown.size(), 3u);  // ^K, ^K, End
    EXPECT_EQ(shown[1], "<synch ON >");
    EXPECT_EQ(shown[2], "<synch OFF>");
}

TEST_F(RowCommands, DepositWithNothingChosenBeepsAndKeepsTheRow)
{
    right(5);
    keys.ctrl('l');
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(text(0), fullrow(0));
    EXPECT_EQ(xp, 5);
}

// F4 takes back everything typed since the last snapshot; an F4 right
// after it, with nothing changed between (moves change nothing), puts that
// back, and the two go on swapping. Typing between makes the next F4 an
// undo again, which the F4 after it takes back in turn.
TEST_F(RowCommands, UndoRightAfterUndoPutsBackWhatItTook)
{
    const std::string typed = "xyz" + fullrow(0).substr(3);
    const std::string typed_q = "ABCq" + fullrow(0).substr(4);
    const struct {
        const char* what;
        std::function<void(ScriptedHost&)> keys;
        std::string row;
    } cases[] = {
        {"F4", [](auto& k) { k.fkey(4); }, fullrow(0)},
        {"F4 F4", [](auto& k) { k.fkey(4).fkey(4); }, typed},
        {"F4 F4 F4", [](auto& k) { k.fkey(4).fkey(4).fkey(4); }, fullrow(0)},
        {"F4 F4 F4 F4", [](auto& k) { k.fkey(4).fkey(4).fkey(4).fkey(4); }, typed},
        {"F4, moves, F4", [](auto& k) { k.fkey(4).key(KeyName::down).key(KeyName::right).key(KeyName::up).fkey(4); }, typed},
        {"F4, typing, F4", [](auto& k) { k.fkey(4).type("q").fkey(4); }, fullrow(0)},
        {"F4, typing, F4 F4", [](auto& k) { k.fkey(4).type("q").fkey(4).fkey(4); }, typed_q},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        xp = yp = 0;
        keys.type("xyz");
        c.keys(keys);
        run();
        EXPECT_EQ(text(0), c.row);
        for (int r = 1; r < 22; ++r)
            EXPECT_EQ(text(r), fullrow(r)) << r;
    }
}

// The swap holds the colours too: a zap with colour synch on comes back,
// blank rows in attribute 15, with the F4 after its undo.
TEST_F(RowCommands, UndoThenUndoAgainRedoesAZap)
{
    keys.ctrl('k').ctrl('z').key('Y').fkey(4).fkey(4);
    run();
    for (int r = 0; r < 22; ++r) {
        EXPECT_EQ(text(r), std::string(80, ' ')) << r;
        EXPECT_TRUE(rowattrs(r, 15)) << r;
    }
}

// A command that takes a snapshot ends the pair: its F4 restores the screen
// from just before it, not what an earlier F4 took.
TEST_F(RowCommands, ASnapshotBetweenTwoUndosEndsTheSwap)
{
    keys.type("xyz").fkey(4);  // takes xyz back
    down(2);
    keys.ctrl('y').fkey(4);    // undoes the row delete only
    run();
    EXPECT_EQ(text(0), fullrow(0));
    EXPECT_EQ(text(2), std::string(80, ' '));
    EXPECT_EQ(text(3), fullrow(3));
}

// A paint snapshots both grids: undo gives back the text typed before it
// along with the colours, the screen exactly as it was before the paint.
TEST_F(RowCommands, UndoAfterPaintRestoresTheScreenFromJustBeforeIt)
{
    keys.type("hello").key(KeyName::home).fkey(3);
    right(2);
    down(1);
    keys.fkey(3);
    keys.fkey(4);
    run();
    EXPECT_EQ(text(0), "hello" + fullrow(0).substr(5));
    EXPECT_EQ(text(1), fullrow(1));
    EXPECT_TRUE(rowattrs(0, 1));
    EXPECT_TRUE(rowattrs(1, 2));
}

// A paint's undo takes the typing after it with it; the F4 after that
// brings back both the paint and the typing.
TEST_F(RowCommands, UndoAfterPaintAndTypingDropsOnlyWhatCameAfterThePaint)
{
    for (const int presses : {1, 2}) {
        SCOPED_TRACE(presses);
        SetUp();
        xp = yp = 0;
        keys.type("ab").fkey(3).fkey(3);  // paints the one cell under the cursor
        keys.type("cd");
        for (int i = 0; i < presses; ++i)
            keys.fkey(4);
        run();
        if (presses == 1) {
            EXPECT_EQ(text(0), "ab" + fullrow(0).substr(2));
            EXPECT_TRUE(rowattrs(0, 1));
        } else {
            EXPECT_EQ(text(0), "abcd" + fullrow(0).substr(4));
            EXPECT_EQ(attr(0, 2), 0x1F);
            EXPECT_EQ(attr(0, 3), 1);
        }
    }
}

TEST_F(RowCommands, PaintUsesTheInitialWorkingColours)
{
    down(1);
    right(1);
    keys.fkey(3);
    right(2);
    down(1);
    keys.fkey(3);
    run();
    EXPECT_EQ(attr(1, 0), 2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(attr(r, c), 0x1F) << r << "," << c;
    EXPECT_EQ(attr(2, 4), 3);
    EXPECT_EQ(xp, 1);  // back on the first corner
    EXPECT_EQ(yp, 1);
}

}  // namespace
}  // namespace tap::test
