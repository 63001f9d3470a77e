// How each key ends a field: the exit code and the column handed back.
#include <string>

#include "iolib/retcodes.h"
#include "platform/keycodes.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

using namespace retcode;

// Runs the field editor on scripted keys and checks how it ends. A test queues its keys, calls
// run_field and compares the exit code, cursor column or text that comes back. An empty queue
// afterwards shows that the editor read up to the last key and no further back than that. Switches
// such as nobeep, trimblanks and colons are globals, so a test sets them before the run. ctl turns
// a letter into its control code by subtracting '@': 'E' is 69, less 64 gives 5.
constexpr int ctl(char letter) { return letter - '@'; }

// One row of the table; the name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct ExitCase {
    const char* name;
    int start;  // cursor column on entry, in a 5-wide field holding "abcde"
    Keys keys;
    int code;
    // Columns count from 0, so 4 is the last cell and 5 means the cursor ran past the field.
    int col;
};

// The fixture base already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ExitCodes : public IolibTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodes, EndsWithCodeAndColumn)
{
    const ExitCase& tc = GetParam();
    // The keys must be queued before run_field, which reads them while it runs.
    script(tc.keys);
    const FieldRun r = run_field("abcde", tc.start, 5);
    EXPECT_EQ(r.code, tc.code);
    EXPECT_EQ(r.col, tc.col);
    // A key left over would mean the editor ended too early, even if code and column happen to
    // match.
    EXPECT_EQ(keys.keys_left(), 0u);
}

// Edge codes come only when the cursor cannot move: from column 3 the first ^D goes to 4, and the
// second ends with right_edge, still at 4. ^Q is a prefix whose second key counts as a capital,
// small or control letter, so ^Q R and ^Q r both give top. ^L alone gives ctrl_l, but after ^Q it
// gives top. ^Y hands back column 0 although it starts at 3.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, ExitCodes,
    ::testing::Values(
        ExitCase{"EnterUnchanged", 2, {13}, unchanged, 2},
        ExitCase{"Esc", 2, {27}, esc, 2},
        ExitCase{"Up", 2, {KeyName::up}, up, 2},
        ExitCase{"CtrlE", 2, {ctl('E')}, up, 2},
        ExitCase{"LeftAtColumn0", 0, {KeyName::left}, left_edge, 0},
        ExitCase{"CtrlSAtColumn0", 0, {ctl('S')}, left_edge, 0},
        ExitCase{"LeftThenLeftAtColumn0", 1, {KeyName::left, KeyName::left}, left_edge, 0},
        ExitCase{"RightAtLastColumn", 4, {KeyName::right}, right_edge, 4},
        ExitCase{"CtrlDAtLastColumn", 4, {ctl('D')}, right_edge, 4},
        ExitCase{"RightThenRightAtLastColumn", 3, {ctl('D'), ctl('D')}, right_edge, 4},
        ExitCase{"Down", 2, {KeyName::down}, down, 2},
        ExitCase{"CtrlX", 2, {ctl('X')}, down, 2},
        ExitCase{"CtrlW", 2, {ctl('W')}, ctrl_w, 2},
        ExitCase{"End", 2, {KeyName::end}, end, 2},
        ExitCase{"PgUp", 2, {KeyName::pgup}, top, 2},
        ExitCase{"CtrlR", 2, {ctl('R')}, top, 2},
        ExitCase{"CtrlQ_R", 2, {ctl('Q'), 'R'}, top, 2},
        ExitCase{"CtrlQ_r", 2, {ctl('Q'), 'r'}, top, 2},
        ExitCase{"CtrlQ_CtrlL", 2, {ctl('Q'), ctl('L')}, top, 2},
        ExitCase{"PgDn", 2, {KeyName::pgdn}, bottom, 2},
        ExitCase{"CtrlC", 2, {ctl('C')}, bottom, 2},
        ExitCase{"CtrlQ_C", 2, {ctl('Q'), 'C'}, bottom, 2},
        ExitCase{"CtrlQ_c", 2, {ctl('Q'), 'c'}, bottom, 2},
        ExitCase{"CtrlQ_CtrlC", 2, {ctl('Q'), ctl('C')}, bottom, 2},
        ExitCase{"F1", 2, {fkey_name(1)}, f1, 2},
        ExitCase{"F2", 2, {fkey_name(2)}, f2, 2},
        ExitCase{"F3", 2, {fkey_name(3)}, f3, 2},
        ExitCase{"F4", 2, {fkey_name(4)}, f4, 2},
        ExitCase{"F5", 2, {fkey_name(5)}, f5, 2},
        ExitCase{"F6", 2, {fkey_name(6)}, f6, 2},
        ExitCase{"F7", 2, {fkey_name(7)}, f7, 2},
        ExitCase{"F8", 2, {fkey_name(8)}, f8, 2},
        ExitCase{"F9", 2, {fkey_name(9)}, f9, 2},
        ExitCase{"F10", 2, {fkey_name(10)}, f10, 2},
        ExitCase{"CtrlY", 3, {ctl('Y')}, ctrl_y, 0},
        ExitCase{"CtrlZ", 2, {ctl('Z')}, ctrl_z, 2},
        ExitCase{"CtrlN", 2, {ctl('N')}, ctrl_n, 2},
        ExitCase{"Home", 2, {KeyName::home}, home, 2},
        ExitCase{"CtrlB", 2, {ctl('B')}, ctrl_b, 2},
        ExitCase{"CtrlU", 2, {ctl('U')}, ctrl_u, 2},
        ExitCase{"CtrlL", 2, {ctl('L')}, ctrl_l, 2},
        ExitCase{"CtrlK", 2, {ctl('K')}, ctrl_k, 2},
        ExitCase{"TypingAtLastColumnRunsPast", 4, {'X'}, done, 5},
        ExitCase{"TabAtLastColumnRunsPast", 4, {9}, done, 5},
        ExitCase{"CtrlJAtLastColumnRunsPast", 4, {10}, done, 5},
        ExitCase{"CtrlJTwiceFromColumn3", 3, {10, 10}, done, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter gives 1 only when the text equals the one passed in.
struct EnterCase {
    const char* name;
    // Need not be 5 long: the field extends or cuts it, and the result then differs from what was
    // passed in.
    const char* text;
    Keys keys;  // before Enter; typed from column 0
    int code;
    const char* result;
};

// A class of its own, because a parameterized suite has a single parameter type.
class EnterCodes : public IolibTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterCodes, ComparesWithTextPassedIn)
{
    const EnterCase& tc = GetParam();
    script(tc.keys);
    // Queued after the row's own keys, so Enter is the key that ends the field.
    keys.enter();
    const FieldRun r = run_field(tc.text, 0, 5);
    EXPECT_EQ(r.code, tc.code);
    EXPECT_EQ(r.text, tc.result);
}

// The comparison is by content, not by whether a key changed something. 'X' makes "Xbcde" and
// moves to column 1, 8 steps back to column 0, and 'a' restores "abcde", so Enter gives unchanged.
// In the last row 4, 4, 8 only move the cursor, which shows that 8 erases nothing.
INSTANTIATE_TEST_SUITE_P(
    Enter, EnterCodes,
    ::testing::Values(
        EnterCase{"ExactLengthUntouched", "abcde", {}, unchanged, "abcde"},
        EnterCase{"ShorterIsExtendedSoDiffers", "abc", {}, done, "abc  "},
        EnterCase{"EmptyIsExtendedSoDiffers", "", {}, done, "     "},
        EnterCase{"LongerIsCutSoDiffers", "abcdefg", {}, done, "abcde"},
        EnterCase{"AfterAChange", "abcde", {'X'}, done, "Xbcde"},
        EnterCase{"ChangedBackCountsAsSame", "abcde", {'X', 8, 'a'}, unchanged, "abcde"},
        EnterCase{"MovesOnlyCountAsSame", "abcde", {4, 4, 8}, unchanged, "abcde"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IolibTest, RunningPastTheEndBeepsUnlessNobeep)
{
    for (const int quiet : {0, 1}) {
        nobeep = quiet;
        // A new host for each pass starts with no beeps counted, so the first pass cannot affect
        // the second.
        ScriptedHost host;
        host.type("XYZ");
        const FieldRun r = run_field("abc", 0, 3);
        EXPECT_EQ(r.code, done);
        EXPECT_EQ(r.col, 3);
        EXPECT_EQ(r.text, "XYZ");
        EXPECT_EQ(host.beeps(), quiet ? 0 : 1) << "nobeep " << quiet;
    }
}

TEST_F(IolibTest, PickerFieldEndsAfterSecondDigit)
{
    // No Enter is queued: the second character fills the 2-wide field, and that ends it.
    keys.type("4f");
    const FieldRun r = run_field("00", 0, 2, 26, 15);
    EXPECT_EQ(r.code, done);
    EXPECT_EQ(r.text, "4f");
    EXPECT_EQ(keys.keys_left(), 0u);
}

TEST_F(IolibTest, CtrlYBlanksTextAndScreen)
{
    keys.ctrl('Y');
    const FieldRun r = run_field("abcde", 3, 5, 10, 4);
    EXPECT_EQ(r.code, ctrl_y);
    EXPECT_EQ(r.col, 0);
    // Five blanks, not an empty string, because trimblanks is off here; the trimming test expects
    // "" for the same key.
    EXPECT_EQ(r.text, "     ");
    EXPECT_EQ(page_text(10, 4, 5), "     ");
}

TEST_F(IolibTest, TrimblanksCutsTrailingBlanksOnEveryExit)
{
    trimblanks = 1;
    struct Case {
        const char* text;
        Keys keys;
        const char* result;
    };
    // The rows leave by Esc, Enter, F3, ^Y and running past the end, so trimming must not hang on
    // one way out. "abc" is extended to "abc  " in the field and cut back to "abc"; leading and
    // inner blanks stay.
    const Case cases[] = {
        {"abc", {27}, "abc"},
        {"  a b   ", {13}, "  a b"},
        {"     ", {fkey_name(3)}, ""},
        {"abcde", {25}, ""},        // ^Y
        {"abcde", {'e'}, "abcde"},  // nothing to cut; typed at the last column
    };
    for (const Case& tc : cases) {
        script(tc.keys);
        // Made a std::string so that the == below compares characters and not pointers.
        const std::string text = tc.text;
        const FieldRun r = run_field(text, text == "abcde" ? 4 : 0, 5);
        EXPECT_EQ(r.text, tc.result) << "text '" << tc.text << "'";
    }
}

TEST_F(IolibTest, ColonsMarkTheFieldWhileEditingAndGoAfterAnyExit)
{
    colons = 1;
    // A 3-wide field at column 5 of row 3: markers at columns 4 and 8.
    for (const Keys& ending : {Keys{13}, Keys{27}, Keys{'1', '2', '3'}, Keys{fkey_name(1)}, Keys{25}}) {
        std::string while_editing;
        keys.before_read = [&](int) {
            // Keeps the first reading only, taken before any key has changed the field.
            if (while_editing.empty())
                while_editing = page_text(4, 3, 5);
        };
        script(ending);
        const FieldRun r = run_field("abc", 0, 3, 5, 3);
        EXPECT_EQ(while_editing, ":abc:");
        // The markers are overwritten with blanks; what stood there before is not put back.
        EXPECT_EQ(page_char(4, 3), ' ') << "exit code " << r.code;
        EXPECT_EQ(page_char(8, 3), ' ') << "exit code " << r.code;
    }
}

TEST_F(IolibTest, WithoutColonsTheNeighbourCellsStayUntouched)
{
    keys.enter();
    run_field("abc", 0, 3, 5, 3);
    // 0 means the cell was never written, whereas a removed marker would have left a blank.
    EXPECT_EQ(page_char(4, 3), 0);
    EXPECT_EQ(page_char(8, 3), 0);
}

}  // namespace
}  // namespace tap::test
