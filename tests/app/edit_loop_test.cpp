// The editing loop: set-up, the status line, row movement and leaving.
#include <functional>

#include "platform/console.h"
#include "tests/app/edit_fixture.h"

namespace tap::test {
namespace {

// One row of the movement table: the keys to queue, then the cursor position and beep count
// expected afterwards. x and y are zero-based, while the names of the cases count rows and columns
// from 1. beeps leaves out the one for the End key, which run() subtracts.
struct Move {
    const char* name;
    std::function<void(EditLoop&, ScriptedHost&)> script;
    int x, y, beeps;
};

// The scripts call down() and right() through an EditLoop reference from outside the class, so
// those two helpers have to stay public in the fixture.
class Movement : public EditLoop, public ::testing::WithParamInterface<Move> {};

TEST_P(Movement, EndsWhereExpected)
{
    // The script only queues keys; nothing moves until run() appends End and starts the loop, so
    // the position can be checked only after that.
    GetParam().script(*this, keys);
    EXPECT_EQ(run(), GetParam().beeps);
    EXPECT_EQ(xp, GetParam().x);
    EXPECT_EQ(yp, GetParam().y);
}

// Each case starts at (0, 0) on a blank workspace. In DownInRow22Beeps, 21 of the 22 Downs bring y
// from 0 to 21, and the last one can only beep.
const Move moves[] = {
    {"UpInRow1Beeps", [](EditLoop&, ScriptedHost& k) { k.key(KeyName::up); }, 0, 0, 1},
    {"CtrlEUp", [](EditLoop& t, ScriptedHost& k) { t.down(3); k.ctrl('e'); }, 0, 2, 0},
    {"CtrlXDown", [](EditLoop&, ScriptedHost& k) { k.ctrl('x').ctrl('x'); }, 0, 2, 0},
    {"DownInRow22Beeps", [](EditLoop& t, ScriptedHost&) { t.down(22); }, 0, 21, 1},
    {"EnterGoesToColumn1OfNextRow", [](EditLoop& t, ScriptedHost& k) { t.right(7); k.enter(); }, 0, 1, 0},
    {"EnterInRow22StaysWithBeep", [](EditLoop& t, ScriptedHost& k) { t.down(21); t.right(4); k.enter(); }, 0, 21, 1},
    {"PgDnKeepsColumn", [](EditLoop& t, ScriptedHost& k) { t.right(5); k.key(KeyName::pgdn); }, 5, 21, 0},
    {"PgUpKeepsColumn", [](EditLoop& t, ScriptedHost& k) { t.down(9); t.right(5); k.key(KeyName::pgup); }, 5, 0, 0},
    {"CtrlRAndCtrlC", [](EditLoop&, ScriptedHost& k) { k.ctrl('c').ctrl('r').ctrl('c'); }, 0, 21, 0},
    {"QuickTopAndBottom", [](EditLoop&, ScriptedHost& k) { k.ctrl('q').key('c').ctrl('q').key('r').ctrl('q').key('C'); }, 0, 21, 0},
    {"HomeGoesToRow1Column1", [](EditLoop& t, ScriptedHost& k) { t.down(5); t.right(9); k.key(KeyName::home); }, 0, 0, 0},
    {"LeftInColumn1Beeps", [](EditLoop&, ScriptedHost& k) { k.key(KeyName::left); }, 0, 0, 1},
    {"RightInColumn80Beeps", [](EditLoop& t, ScriptedHost&) { t.right(80); }, 79, 0, 1},
    {"EscBeeps", [](EditLoop&, ScriptedHost& k) { k.esc(); }, 0, 0, 1},
    {"TypingInColumn80ContinuesBelow", [](EditLoop& t, ScriptedHost& k) { t.right(79); k.type("Z"); }, 0, 1, 0},
    {"TypingInColumn80OfRow22Beeps", [](EditLoop& t, ScriptedHost& k) { t.down(21); t.right(79); k.type("Z"); }, 0, 21, 1},
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EditLoop, Movement, ::testing::ValuesIn(moves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditLoop, CharacterTypedInColumn80IsStoredThere)
{
    right(79);
    keys.type("Z");
    run();
    EXPECT_EQ(text(0)[79], 'Z');
}

TEST_F(EditLoop, CtrlWLeavesWithOneBeep)
{
    // edit() is called directly because run() would append an End that stays unread once Ctrl-W
    // has left the loop, failing its keys_left() check. The beep count is therefore the raw one.
    keys.ctrl('w');
    const WorkspacePolicy policy;
    edit(workspace(), policy, &xp, &yp);
    EXPECT_EQ(keys.beeps(), 1);
    EXPECT_EQ(keys.keys_left(), 0u);
}

TEST_F(EditLoop, NewWorkspaceIsPaddedAndPaintedInItsAttribute)
{
    clear_page();
    // Text left on the page must be gone by the first key read, which before_read sees as n == 0.
    con::stdout_write("banner");
    keys.before_read = [](int n) {
        if (n == 0) {
            EXPECT_EQ(page_row(1), std::string(80, ' ')) << page_dump();
        }
    };
    run();
    for (int r = 0; r < 22; ++r) {
        EXPECT_EQ(text(r), std::string(80, ' '));
        EXPECT_EQ(page_attr(1, r + 1), 15);
    }
}

TEST_F(EditLoop, StatusLineAtStart)
{
    // Row 24 is copied during the first read because the loop blanks it on leaving.
    std::string row24;
    unsigned char colour = 0;
    keys.before_read = [&](int n) {
        if (n == 0) {
            row24 = page_row(24);
            colour = page_attr(1, 24);
        }
    };
    run();
    EXPECT_EQ(row24.substr(0, 16), "Row:  1  Col:  1");
    EXPECT_EQ(row24.substr(23, 5), "     ");
    EXPECT_EQ(row24.substr(29, 11), " OVERWRITE ");
    EXPECT_EQ(row24.substr(67, 11), "<synch OFF>");
    EXPECT_EQ(colour, 0x1F);
}

TEST_F(EditLoop, StatusLineFollowsTheCursor)
{
    std::string after;
    down(2);
    right(3);
    keys.before_read = [&](int n) {
        // Reads 0 to 4 fetch the five moves, so read 5 is the first to see them all on the status
        // line.
        if (n == 5)  // after the Down, Down, Right, Right, Right keys
            after = page_text(1, 24, 16);
    };
    run();
    EXPECT_EQ(after, "Row:  3  Col:  4");
}

TEST_F(EditLoop, ModeTagShowsPendingCornersBoxFirst)
{
    std::vector<std::string> tags;
    keys.fkey(3).esc().fkey(7).esc();
    keys.before_read = [&](int) { tags.push_back(page_text(24, 24, 5)); };
    EXPECT_EQ(run(), 2);  // the two Esc presses
    // Reads: F3, Esc, F7, Esc, End.
    ASSERT_GE(tags.size(), 5u);
    EXPECT_EQ(tags[0], "     ");
    EXPECT_EQ(tags[1], "<col>");  // Esc leaves the mark in place
    EXPECT_EQ(tags[2], "<col>");
    EXPECT_EQ(tags[3], "<box>");  // box before paint
}

// Typing and deleting through fixed colours: tests/app/loop/typing.loop.

TEST_F(EditLoop, InsertModeCarriesAcrossRowsAndStartsOff)
{
    // Ins is pressed after the 1 has overwritten the a. Down keeps column 2, so the 2 pushes yz to
    // the right there.
    insert = 1;  // the loop always starts in overwrite mode
    settext(0, "abc");
    settext(1, "xyz");
    keys.type("1").key(KeyName::ins).key(KeyName::down).type("2");
    run();
    EXPECT_EQ(text(0).substr(0, 3), "1bc");
    EXPECT_EQ(text(1).substr(0, 5), "x2yz ");
}

TEST_F(EditLoop, LeavingClearsRowAndRestoresSettings)
{
    trimblanks = 1;
    settext(3, "abc");
    // Checked before every read: trimming stays off while editing, whatever the caller had set.
    keys.before_read = [](int) { EXPECT_EQ(trimblanks, 0); };
    run();
    EXPECT_EQ(colx, 0);
    EXPECT_EQ(coly, 0);
    EXPECT_EQ(trimblanks, 1);
    EXPECT_EQ(text(3), "abc");  // trimmed because the caller's setting was 1
    EXPECT_EQ(page_row(24), std::string(80, ' '));
    EXPECT_EQ(page_attr(1, 24), 0x1F);  // the working colours
}

TEST_F(EditLoop, ColumnDisplayIsLiveWhileEditing)
{
    std::string col;
    right(4);
    keys.before_read = [&](int n) {
        // Columns 14 to 16 hold the number after "Col:"; four Rights from column 1 give 5.
        if (n == 4)  // after the four Rights
            col = page_text(14, 24, 3);
    };
    run();
    EXPECT_EQ(col, "  5");
}

}  // namespace
}  // namespace tap::test
