// In-field operations of the line field editor: typing, moves, deletes.
#include <string>

#include "iolib/directvideo.h"
#include "platform/console.h"
#include "iolib/retcodes.h"
#include "platform/keycodes.h"
#include "platform/textpage.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

// Drives getstring with scripted keys and checks the text, cursor column, exit code and page it
// leaves. The keys have to be queued before run_field, which returns only when the field ends.
// Table rows run through the FieldEdits fixture, which adds an Esc to each script; the single
// tests often hook before_read, which runs before a key is handed over and so sees the screen as
// the previous key left it. Modes and display positions are globals that SetUp resets, so a test
// sets them in its own body. Field columns count from 0, screen columns and rows from 1.
constexpr int ctl(char letter) { return letter - '@'; }

// One row of the editing tables. A text shorter than len is padded with blanks by the field, so
// result must be written at full length. mode comes last with a default so that only rows starting
// in insert mode need to name it.
struct EditCase {
    const char* name;
    std::string text;
    int len;
    int start;
    Keys keys;  // Esc follows
    std::string result;
    int col;
    char mode = 0;  // insert
};

class FieldEdits : public IolibTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEdits, LeaveTextAndCursor)
{
    const EditCase& tc = GetParam();
    // Set here because SetUp, which has already run, resets the settings.
    insert = tc.mode;
    script(tc.keys);
    // Esc ends the field without moving the cursor, so the column returned is the one the tested
    // keys left.
    keys.esc();
    const FieldRun r = run_field(tc.text, tc.start, tc.len);
    EXPECT_EQ(r.code, retcode::esc);
    EXPECT_EQ(r.text, tc.result);
    EXPECT_EQ(r.col, tc.col);
    EXPECT_EQ(page_text(1, 1, tc.len), tc.result) << page_dump();
}

// The words start at columns 0, 4 and 8 and the last letter is in column 10; blanks fill the rest
// up to 79.
const std::string abc_def_ghi = padded("abc def ghi", 80);

// Control codes without an editing function, and codes from 127 up, are typed like letters. In
// insert mode the field keeps its length: X at column 1 of "abcde" gives "aXbcd" and the e is
// lost. The expected strings are split after the hex escape because the b that follows would
// otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Typing, FieldEdits,
    ::testing::Values(
        EditCase{"OverwriteReplaces", "abcde", 5, 1, {'X'}, "aXcde", 2},
        EditCase{"InsertShiftsRightAndLosesLast", "abcde", 5, 1, {'X'}, "aXbcd", 2, 1},
        EditCase{"InsertTwo", "abcde", 5, 0, {'1', '2'}, "12abc", 2, 1},
        EditCase{"CtrlO", "abcde", 5, 0, {15}, "\x0f" "bcde", 1},
        EditCase{"CtrlP", "abcde", 5, 0, {16}, "\x10" "bcde", 1},
        EditCase{"Code28", "abcde", 5, 0, {28}, "\x1c" "bcde", 1},
        EditCase{"Code31", "abcde", 5, 0, {31}, "\x1f" "bcde", 1},
        EditCase{"Code127", "abcde", 5, 0, {127}, "\x7f" "bcde", 1},
        EditCase{"Code128", "abcde", 5, 0, {128}, "\x80" "bcde", 1},
        EditCase{"Code200", "abcde", 5, 0, {200}, "\xc8" "bcde", 1},
        EditCase{"Code255", "abcde", 5, 0, {255}, "\xff" "bcde", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Backspace is a plain move left in both modes and stops at column 0. Del and ^G pull the rest of
// the field left and bring in a blank at the end, so in the last column they only blank it.
INSTANTIATE_TEST_SUITE_P(
    MovesAndDeletes, FieldEdits,
    ::testing::Values(
        EditCase{"BackspaceMovesLeftOnly", "abcde", 5, 3, {8}, "abcde", 2},
        EditCase{"BackspaceInInsertModeDeletesNothing", "abcde", 5, 3, {8}, "abcde", 2, 1},
        EditCase{"BackspaceAtColumn0DoesNothing", "abcde", 5, 0, {8}, "abcde", 0},
        EditCase{"CtrlJMovesRight", "abcde", 5, 1, {10}, "abcde", 2},
        EditCase{"RightMoves", "abcde", 5, 1, {KeyName::right}, "abcde", 2},
        EditCase{"LeftMoves", "abcde", 5, 3, {KeyName::left}, "abcde", 2},
        EditCase{"LeftThenRightTwice", "abcde", 5, 3, {ctl('S'), ctl('D'), ctl('D')}, "abcde", 4},
        EditCase{"DelClosesUp", "abcde", 5, 1, {KeyName::del}, "acde ", 1},
        EditCase{"CtrlGClosesUp", "abcde", 5, 1, {ctl('G')}, "acde ", 1},
        EditCase{"DelAtLastColumn", "abcde", 5, 4, {7}, "abcd ", 4},
        EditCase{"InsKeyTogglesToInsert", "abcde", 5, 1, {KeyName::ins, 'X'}, "aXbcd", 2},
        EditCase{"CtrlVTogglesToOverwrite", "abcde", 5, 1, {ctl('V'), 'X'}, "aXcde", 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Tab stops lie at multiples of 5, and the cursor goes to the next one beyond it: 4 goes to 5, but
// 5 goes to 10. A stop outside the field becomes the last column, so 77 ends on 79 instead of 80.
INSTANTIATE_TEST_SUITE_P(
    Tabs, FieldEdits,
    ::testing::Values(
        EditCase{"From0", blanks(80), 80, 0, {9}, blanks(80), 5},
        EditCase{"From4", blanks(80), 80, 4, {9}, blanks(80), 5},
        EditCase{"From5", blanks(80), 80, 5, {9}, blanks(80), 10},
        EditCase{"From77", blanks(80), 80, 77, {9}, blanks(80), 79},
        EditCase{"TwiceFrom0", blanks(80), 80, 0, {9, 9}, blanks(80), 10},
        EditCase{"ShortFieldStopsAtLast", "abc", 3, 0, {9}, "abc", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// From column 9, inside "ghi", the cursor goes to 4, the start of the word before, not to 8 where
// its own word begins; from the blanks at 12 it does go to 8. When only blanks lie to the left it
// ends on column 1, even if it started on 0.
INSTANTIATE_TEST_SUITE_P(
    WordLeft, FieldEdits,
    ::testing::Values(
        EditCase{"FromInsideWord", abc_def_ghi, 80, 9, {ctl('A')}, abc_def_ghi, 4},
        EditCase{"FromFirstCharOfWord", abc_def_ghi, 80, 8, {ctl('A')}, abc_def_ghi, 4},
        EditCase{"FromBlanksAfterWord", abc_def_ghi, 80, 12, {ctl('A')}, abc_def_ghi, 8},
        EditCase{"OnlyBlanksBefore", padded("   abc", 80), 80, 4, {ctl('A')}, padded("   abc", 80), 1},
        EditCase{"FirstWordAtColumn0", padded("abc", 80), 80, 1, {ctl('A')}, padded("abc", 80), 0},
        EditCase{"BlankAtColumn0", blanks(80), 80, 0, {ctl('A')}, blanks(80), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// When no further word is found the cursor lands two columns after the last letter passed: "def"
// ends in column 6, so it goes to 8, and a blank field gives 1. A word that begins in the last
// column is not seen, so "ab  e" gives 3. The last column is the limit.
INSTANTIATE_TEST_SUITE_P(
    WordRight, FieldEdits,
    ::testing::Values(
        EditCase{"ToNextWord", padded("abc def", 80), 80, 0, {ctl('F')}, padded("abc def", 80), 4},
        EditCase{"AfterLastWord", padded("abc def", 80), 80, 4, {ctl('F')}, padded("abc def", 80), 8},
        EditCase{"AllBlank", blanks(80), 80, 0, {ctl('F')}, blanks(80), 1},
        EditCase{"WordAtLastColumnNotFound", "ab  e", 5, 0, {ctl('F')}, "ab  e", 3},
        EditCase{"StopsAtLastColumn", "abcde", 5, 0, {ctl('F')}, "abcde", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// ^T removes from the cursor to the end of the run it stands on, either letters or blanks but not
// both, and closes the gap. The last column is never part of the run: "abcde" from 0 loses "abcd",
// and the e moves to the front.
INSTANTIATE_TEST_SUITE_P(
    DeleteWord, FieldEdits,
    ::testing::Values(
        EditCase{"RestOfWordFromColumn0", padded("abc def", 80), 80, 0, {ctl('T')}, padded(" def", 80), 0},
        EditCase{"RunOfBlanks", padded("abc   def", 80), 80, 3, {ctl('T')}, padded("abcdef", 80), 3},
        EditCase{"FromInsideWord", padded("abc def", 80), 80, 1, {ctl('T')}, padded("a def", 80), 1},
        EditCase{"LastColumnIsKept", "abcde", 5, 0, {ctl('T')}, "e    ", 0},
        EditCase{"AtLastColumnNothing", "abcde", 5, 4, {ctl('T')}, "abcde", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// ^Q D goes two columns past the last letter, so "abc" gives 4, held to the last column in a full
// field. ^Q S goes one column past the first letter: with the a in column 3 it gives 4. In a blank
// field D ends on 1 and S on the last column, 79.
INSTANTIATE_TEST_SUITE_P(
    QuickMoves, FieldEdits,
    ::testing::Values(
        EditCase{"EndOfText", padded("abc", 80), 80, 0, {ctl('Q'), 'D'}, padded("abc", 80), 4},
        EditCase{"EndOfTextLowerCase", padded("abc", 80), 80, 0, {ctl('Q'), 'd'}, padded("abc", 80), 4},
        EditCase{"EndOfTextCtrlD", padded("abc", 80), 80, 0, {ctl('Q'), ctl('D')}, padded("abc", 80), 4},
        EditCase{"EndOfBlankText", blanks(80), 80, 40, {ctl('Q'), 'D'}, blanks(80), 1},
        EditCase{"EndOfFullText", "abcde", 5, 0, {ctl('Q'), 'D'}, "abcde", 4},
        EditCase{"EndOfBlankOneCharField", " ", 1, 0, {ctl('Q'), 'D'}, " ", 0},
        EditCase{"StartOfText", padded("   abc", 80), 80, 70, {ctl('Q'), 'S'}, padded("   abc", 80), 4},
        EditCase{"StartOfTextLowerCase", padded("   abc", 80), 80, 70, {ctl('Q'), 's'}, padded("   abc", 80), 4},
        EditCase{"StartOfTextAtColumn0", padded("abc", 80), 80, 50, {ctl('Q'), 'S'}, padded("abc", 80), 1},
        EditCase{"StartOfBlankText", blanks(80), 80, 0, {ctl('Q'), 'S'}, blanks(80), 79}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IolibTest, CtrlQWithAnUnknownKeyRingsTheBellOnly)
{
    // An extended key is no second key: nothing of it is typed.
    for (const Keys& second : {Keys{'X'}, Keys{'x'}, Keys{ctl('S')}, Keys{ctl('R')}, Keys{KeyName::up}}) {
        // A new host for each second key starts the bell count at zero, so exactly one ring is
        // expected per round.
        ScriptedHost host;
        host.ctrl('Q');
        for (const ScriptKey& k : second)
            host.key(k);
        // Enter on a field whose text was not altered returns unchanged, which also shows that the
        // second key was not typed.
        host.enter();
        const FieldRun r = run_field("abcde", 2, 5);
        EXPECT_EQ(host.bells, 1) << "second key " << describe(second[0].key);
        EXPECT_EQ(r.code, retcode::unchanged);
        EXPECT_EQ(r.col, 2);
        EXPECT_EQ(r.text, "abcde");
    }
}

TEST_F(IolibTest, UnboundExtendedKeysChangeNothing)
{
    // With the column display switched on, a needless rewrite of it with another value would show
    // in the page comparison too.
    colx = 14;
    coly = 24;
    const Key unbound[] = {
        Key::named(KeyName::keypad5),           Key::named(KeyName::f11),
        Key::named(KeyName::f12),               Key::character('q', mod::alt),
        Key::named(KeyName::up, mod::shift),    Key::named(KeyName::del, mod::ctrl),
        Key::named(KeyName::f4, mod::shift),    Key::character(' ', mod::ctrl),
        Key::character(keycode::tab, mod::shift), Key::mouse_event({MouseButton::left, MouseAction::press, false, 3, 1}),
        Key::unknown(),
    };
    for (const Key& key : unbound) {
        // The page and cursor as each key is read: the unbound key, then Enter.
        std::vector<vscreen> pages;
        std::vector<int> cursor;
        keys.before_read = [&](int) {
            pages.push_back(videopage());
            cursor.push_back(con::wherex());
        };
        keys.key(key).enter();
        const FieldRun r = run_field("abcde", 3, 5);
        // The hook refers to pages and cursor, which end with this round, while keys lives on.
        keys.before_read = nullptr;
        EXPECT_EQ(r.code, retcode::unchanged) << describe(key);
        EXPECT_EQ(r.col, 3);
        EXPECT_EQ(r.text, "abcde");
        // Exactly two reads prove that the key did not end the field, and the indexing below
        // depends on them.
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(pages[0] == pages[1]) << "the page changed";
        EXPECT_EQ(cursor[0], cursor[1]);
    }
}

TEST_F(IolibTest, OverwriteTypingWritesOnlyItsCell)
{
    // Scribble on the field after it is drawn: a redraw of the whole field
    // would wipe the scribble out.
    keys.before_read = [](int n) {
        if (n == 0)
            videopage()[cell_offset(5, 1)] = '#';
    };
    keys.type("X").esc();
    run_field("abcde", 1, 5);
    // X replaces the b in column 2 of the screen; the mark over the e survives because that cell
    // was not written again.
    EXPECT_EQ(page_text(1, 1, 5), "aXcd#");
}

TEST_F(IolibTest, InsertTypingRedrawsTheField)
{
    insert = 1;
    keys.before_read = [](int n) {
        if (n == 0)
            videopage()[cell_offset(5, 1)] = '#';
    };
    keys.type("X").esc();
    run_field("abcde", 1, 5);
    // Insert mode shifts every cell after the cursor, so the redraw puts d where the mark was.
    EXPECT_EQ(page_text(1, 1, 5), "aXbcd");
}

TEST_F(IolibTest, EditingNeverChangesAttributes)
{
    // Neighbouring cells get different attributes, so one that moved along with its character
    // would be noticed.
    for (int i = 1; i < page_bytes; i += 2)
        videopage()[i] = static_cast<unsigned char>(i % 256);
    const vscreen before = videopage();
    insert = 1;
    colx = 14;
    coly = 24;
    colons = 1;
    insertx = 30;
    inserty = 24;
    keys.type("ab").ctrl('V').type("cd").ctrl('G').ctrl('T').ctrl('Q').type("D").ctrl('Y');
    run_field("some text here", 3, 20, 5, 7);
    for (int i = 1; i < page_bytes; i += 2)
        ASSERT_EQ(videopage()[i], before[i]) << "attribute byte " << i;
}

TEST_F(IolibTest, FieldShowsInTheScreensOwnColours)
{
    // Only the attribute bytes are preset; the field must supply the characters and leave these as
    // they are.
    for (int x = 1; x <= 10; ++x)
        videopage()[cell_offset(x, 5) + 1] = 0x1E;
    keys.esc();
    run_field("abc", 0, 10, 1, 5);
    EXPECT_EQ(page_text(1, 5, 10), padded("abc", 10));
    for (int x = 1; x <= 10; ++x)
        EXPECT_EQ(page_attr(x, 5), 0x1E);
}

TEST_F(IolibTest, CursorStandsAtTheColumnForEachRead)
{
    std::vector<std::pair<int, int>> cursor;
    keys.before_read = [&](int) { cursor.emplace_back(con::wherex(), con::wherey()); };
    // Codes 4 and 8 are ^D and backspace. The field starts at screen column 10, so field column 1
    // is 11; two moves right and one left give 12, 13 and 12.
    keys.key(4).key(4).key(8).esc();
    run_field("abcde", 1, 5, 10, 6);
    const std::vector<std::pair<int, int>> expected{{11, 6}, {12, 6}, {13, 6}, {12, 6}};
    EXPECT_EQ(cursor, expected);
}

TEST_F(IolibTest, ColumnDisplayFollowsTheCursor)
{
    colx = 14;
    coly = 24;
    std::vector<std::string> shown;
    keys.before_read = [&](int) { shown.push_back(page_text(14, 24, 3)); };
    keys.ctrl('D').ctrl('D').ctrl('D').ctrl('D').esc();
    // The display counts from 1, so field column 1 shows as 2, right-aligned in three places. The
    // cleared page holds zero bytes, which is how an unwritten display is told from a blank one.
    run_field(blanks(80), 0, 80);
    // Not written on entry; then 2, 3, 4, 5 after each move.
    const std::vector<std::string> expected{std::string(3, '\0'), "  2", "  3", "  4", "  5"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(page_text(14, 24, 3), "  5");  // stays after the field ends
}

TEST_F(IolibTest, ColumnDisplayIsNotWrittenForAnEndingKey)
{
    colx = 14;
    coly = 24;
    // Down ends the field by itself, so no Esc is queued.
    keys.key(KeyName::down);
    run_field("abc", 2, 5);
    EXPECT_EQ(page_text(14, 24, 3), std::string(3, '\0'));
}

TEST_F(IolibTest, ColumnDisplayOffWritesNothingThere)
{
    keys.key(4).key(4).esc();
    run_field("abcde", 0, 5, 1, 3);
    for (int y = 1; y <= 25; ++y) {
        // Row 1 holds the insert indicator at its default place and row 3 the field itself.
        if (y == 1 || y == 3)
            continue;
        EXPECT_EQ(page_row(y), std::string(80, '\0')) << "row " << y;
    }
}

TEST_F(IolibTest, InsToggleShowsIndicatorAndCarriesIntoNextCall)
{
    insertx = 30;
    inserty = 24;
    std::vector<std::string> shown;
    keys.before_read = [&](int) { shown.push_back(page_text(30, 24, 11)); };
    keys.key(KeyName::ins).esc();
    run_field("abcde", 0, 5);
    EXPECT_EQ(insert, 1);
    // Read as Ins arrives, then Esc.
    EXPECT_EQ(shown, (std::vector<std::string>{" OVERWRITE ", " INSERT    "}));

    // The setting is left at 1 on purpose: the second call has to show INSERT before its first key
    // and type in that mode. Both labels are 11 characters wide, so the shorter one wipes out the
    // longer.
    shown.clear();
    keys.type("X").ctrl('V').esc();
    const FieldRun r = run_field("abcde", 1, 5);
    EXPECT_EQ(r.text, "aXbcd");  // the next call types in insert mode
    EXPECT_EQ(shown, (std::vector<std::string>{" INSERT    ", " INSERT    ", " OVERWRITE "}));
    EXPECT_EQ(insert, 0);
    EXPECT_EQ(page_text(30, 24, 11), " OVERWRITE ");
}

TEST_F(IolibTest, IndicatorDefaultsToColumn60Row1)
{
    keys.esc();
    run_field("ab", 0, 2, 1, 10);
    EXPECT_EQ(page_text(60, 1, 11), " OVERWRITE ");
}

struct ClampCase {
    int start;
    int col;  // where typing lands
};

class StartColumn : public IolibTest, public ::testing::WithParamInterface<ClampCase> {};

// Any start column is accepted: negative ones become 0 and those past the end become the last
// column, 4 here. In the cases that land on 4 the X itself ends the field, so the Esc is read only
// after a start clamped to 0.
TEST_P(StartColumn, OutsideTheFieldIsClampedIntoIt)
{
    const ClampCase& tc = GetParam();
    keys.before_read = [](int) {};
    keys.type("X").esc();
    const FieldRun r = run_field("abc", tc.start, 5, 3, 2);
    std::string expected = "abc  ";
    expected[tc.col] = 'X';
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(page_text(3, 2, 5), expected);
    // The field covers screen columns 3 to 7, so column 8 must still hold the zero of the cleared
    // page.
    EXPECT_EQ(page_char(8, 2), 0) << "written past the field on screen";
}

INSTANTIATE_TEST_SUITE_P(Clamp, StartColumn,
                         ::testing::Values(ClampCase{-1, 0}, ClampCase{-1000, 0}, ClampCase{5, 4},
                                           ClampCase{6, 4}, ClampCase{1 << 30, 4}, ClampCase{4, 4}));

TEST_F(IolibTest, StartPastTheFieldEndsOnTheLastColumnWhenTyped)
{
    keys.type("X");
    const FieldRun r = run_field("abcde", 5, 5);
    EXPECT_EQ(r.code, retcode::done);
    // X is stored in column 4, and the column returned is one past it, equal to the field's
    // length.
    EXPECT_EQ(r.col, 5);
    EXPECT_EQ(r.text, "abcdX");
}

TEST_F(IolibTest, LongerTextIsCutAndNothingBeyondIsTouched)
{
    keys.esc();
    // The closing NUL goes into byte 4, inside what the field may write, so the check starts after
    // it.
    const FieldRun r = run_field("abcdefghij", 0, 4);  // run_field checks bytes 5 on
    EXPECT_EQ(r.text, "abcd");
    EXPECT_EQ(page_text(1, 1, 6), std::string("abcd") + std::string(2, '\0'));
}

}  // namespace
}  // namespace tap::test
