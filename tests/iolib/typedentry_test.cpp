// Typed field entry and the spare text utilities.
#include <cstring>
#include <string>

#include "iolib/retcodes.h"
#include "iolib/typedentry.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

// Tests number and character entry built on the line field editor, then a few text helpers. A
// value is formatted into the field, edited there and converted back; text that is no number rings
// the bell and starts another attempt with the old value. SetUp gives the row an attribute the
// console does not use, so the final display can be told from the field. watch records text and
// cursor column at each key read, which makes a retry visible.
class TypedEntry : public IolibTest {
protected:
    void SetUp() override
    {
        IolibTest::SetUp();
        // The field's cells are yellow on blue; the console writes light grey
        // on black, so the final display can be told from the field.
        for (int x = 1; x <= 80; ++x)
            videopage()[cell_offset(x, 5) + 1] = 0x1E;
        // Light grey on black is attribute 0x07, the value GetInt expects in every cell at the
        // end.
        con::textcolor(7);
        con::textbackground(0);
    }

    // The field text and cursor column at every key read.
    void watch(int x, int y, int w)
    {
        // x, y and w are captured by value because the hook runs after watch has returned.
        keys.before_read = [this, x, y, w](int) {
            fields.push_back(page_text(x, y, w));
            columns.push_back(con::wherex() - x);
        };
    }

    // Filled together with columns: entry i of both belongs to key read i.
    std::vector<std::string> fields;
    std::vector<int> columns;
};

struct IntCase {
    const char* name;
    int value;
    int w;
    std::string keys;
    int code;
    int result;
    // One for each entry that was refused.
    int bells;
    std::string shown;  // the field at the end, written through the console
};

class GetInt : public TypedEntry, public ::testing::WithParamInterface<IntCase> {};

TEST_P(GetInt, ReadsTheValueBack)
{
    const IntCase& tc = GetParam();
    keys.type(tc.keys);
    // A copy, since the row is const and getint writes through the pointer.
    int value = tc.value;
    const int code = getint(10, 5, &value, tc.w);
    EXPECT_EQ(code, tc.code);
    EXPECT_EQ(value, tc.result);
    EXPECT_EQ(keys.bells, tc.bells);
    EXPECT_EQ(page_text(10, 5, tc.w), tc.shown);
    for (int x = 10; x < 10 + tc.w; ++x)
        EXPECT_EQ(page_attr(x, 5), 0x07) << "column " << x;
    EXPECT_EQ(keys.keys_left(), 0u);
}

// Typing overwrites from column 0: three blanks and a 7 turn "   42" into "   72", so the result
// is 72. Digits are read up to the first other character, so "12xyz" gives 12. A blank field is
// accepted and keeps the old value. 123456 is cut to "123" in a 3-wide field, which differs from
// the text passed in, so even a plain Enter gives done.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetInt,
    ::testing::Values(
        IntCase{"EnterAtOnce", 42, 5, "\r", retcode::unchanged, 42, 0, "   42"},
        IntCase{"NotANumberThenEnter", 42, 5, "abc\r\r", retcode::unchanged, 42, 1, "   42"},
        IntCase{"AllBlanksLeaveTheValue", 42, 5, "     ", retcode::done, 42, 0, "   42"},
        IntCase{"TrailingLettersIgnored", 42, 5, "12xyz", retcode::done, 12, 0, "   12"},
        IntCase{"TypedOverTheOldValue", 42, 5, "   7\r", retcode::done, 72, 0, "   72"},
        IntCase{"BlankedThenTyped", 42, 5, "  9  ", retcode::done, 9, 0, "    9"},
        IntCase{"Negative", 42, 5, "  -13", retcode::done, -13, 0, "  -13"},
        IntCase{"CutToTheWidth", 123456, 3, "\r", retcode::done, 123, 0, "123"},
        IntCase{"EscDoesNotCancelABadEntry", 42, 5, "x\x1b\r", retcode::unchanged, 42, 1, "   42"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypedEntry, GetIntShowsTheFormattedValueInTheField)
{
    watch(10, 5, 5);
    keys.enter();
    int value = 42;
    getint(10, 5, &value, 5);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0], "   42");
    EXPECT_EQ(columns[0], 0);
}

TEST_F(TypedEntry, RetryRefillsTheOldValueAndKeepsTheColumn)
{
    watch(10, 5, 5);
    keys.type("abc").enter().enter();
    int value = 42;
    getint(10, 5, &value, 5);
    // Three letters and two Enters make five reads; a different count would make the indexes below
    // wrong.
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[3], "abc42");  // as Enter ends the first attempt
    EXPECT_EQ(fields[4], "   42");  // the retry
    // The retry leaves the cursor where the refused attempt ended.
    EXPECT_EQ(columns[4], 3);
}

TEST_F(TypedEntry, RetryAfterRunningPastStartsOnTheLastColumn)
{
    videopage()[cell_offset(15, 5)] = '#';  // the cell just right of the field
    watch(10, 5, 5);
    // The fifth letter ends the attempt without Enter, so the 7 already belongs to the retry.
    keys.type("abcde").type("7");
    int value = 42;
    const int code = getint(10, 5, &value, 5);
    EXPECT_EQ(keys.bells, 1);
    ASSERT_EQ(columns.size(), 6u);
    // The first attempt ended at column 5, outside the field, so the retry starts on the last
    // cell, 4.
    EXPECT_EQ(columns[5], 4);
    EXPECT_EQ(fields[5], "   42");
    EXPECT_EQ(code, retcode::done);
    EXPECT_EQ(value, 47);  // the 7 typed over the 2 of "   42"
    EXPECT_EQ(page_char(15, 5), '#') << "written past the field";
}

TEST_F(TypedEntry, GetFloatReadsBackTheValueShown)
{
    watch(10, 5, 8);
    keys.enter();
    float value = 3.14159f;
    const int code = getfloat(10, 5, &value, 8, 2);
    EXPECT_EQ(fields.at(0), "    3.14");
    EXPECT_EQ(code, retcode::unchanged);
    // The value is read back from the two decimals shown, so it loses digits even when nothing was
    // typed.
    EXPECT_EQ(value, 3.14f);
    EXPECT_EQ(page_text(10, 5, 8), "    3.14");
}

TEST_F(TypedEntry, GetFloatTakesATypedNumber)
{
    keys.ctrl('Y');
    keys.type("2.5\r");
    float value = 3.14159f;
    // ^Y ends the first attempt with an empty text, which is accepted.
    EXPECT_EQ(getfloat(10, 5, &value, 8, 2), retcode::ctrl_y);
    EXPECT_EQ(value, 3.14159f);
    // ^Y ended the first call, so "2.5" and Enter still wait for the second.
    EXPECT_EQ(keys.keys_left(), 4u);
    EXPECT_EQ(getfloat(10, 5, &value, 8, 2), retcode::done);
    // Typing over "    3.14" gives "2.5 3.14", and reading stops at the blank.
    EXPECT_EQ(value, 2.5f);
}

struct CharCase {
    const char* name;
    char start;
    std::string keys;
    // Goes into trimblanks before the call.
    int trim;
    int code;
    char result;
};

class GetAChar : public TypedEntry, public ::testing::WithParamInterface<CharCase> {};

TEST_P(GetAChar, EditsAOneCharacterField)
{
    const CharCase& tc = GetParam();
    trimblanks = tc.trim;
    keys.type(tc.keys);
    char ch = tc.start;
    EXPECT_EQ(getachar(10, 5, &ch), tc.code);
    EXPECT_EQ(ch, tc.result);
    EXPECT_EQ(keys.keys_left(), 0u);
}

// A NUL is an empty text, which the one-cell field extends to a blank, so Enter gives done. With
// trimblanks the blank is cut again and the NUL comes back, yet the code is still done.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetAChar,
    ::testing::Values(CharCase{"TypedCharacterFillsTheField", 'q', "x", 0, retcode::done, 'x'},
                      CharCase{"EnterKeeps", 'q', "\r", 0, retcode::unchanged, 'q'},
                      CharCase{"NulBecomesABlank", '\0', "\r", 0, retcode::done, ' '},
                      CharCase{"NulStaysWithTrimblanks", '\0', "\r", 1, retcode::done, '\0'},
                      CharCase{"EscKeeps", 'q', "\x1b", 0, retcode::esc, 'q'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NonBlank, FindsACharacterOtherThanBlank)
{
    EXPECT_EQ(nonblank(""), 0);
    EXPECT_EQ(nonblank("   "), 0);
    // The result is a yes or no, not a position: 'a' stands at index 2.
    EXPECT_EQ(nonblank("  a"), 1);
    EXPECT_EQ(nonblank("\t"), 1);
}

struct CaseCase {
    const char* text;
    bool upper;
    const char* result;
};

class CaseConversion : public ::testing::TestWithParam<CaseCase> {};

TEST_P(CaseConversion, TrimsConvertsAndPointsAtTheNul)
{
    const CaseCase& tc = GetParam();
    std::string buf = tc.text;
    char* st = buf.data();
    char* end = tc.upper ? ucase(st) : lcase(st);
    EXPECT_STREQ(st, tc.result);
    // The pointer marks the end after trimming: "ABC  " becomes "abc" and gives st + 3.
    EXPECT_EQ(end, st + std::strlen(tc.result));
    EXPECT_EQ(*end, '\0');
}

// Only A to Z and a to z change. '@', '[', '`' and '{' sit just outside those ranges and catch a
// bound that is off by one; bytes from 0x80 up stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, CaseConversion,
                         ::testing::Values(CaseCase{"ABC  ", false, "abc"}, CaseCase{"a1b", true, "A1B"},
                                           CaseCase{"\x80\xe4z", true, "\x80\xe4Z"},
                                           CaseCase{"\x8e\xc4Z", false, "\x8e\xc4z"},
                                           CaseCase{"Mixed Case \n", true, "MIXED CASE"},
                                           CaseCase{"", true, ""}, CaseCase{"@[`{", true, "@[`{"},
                                           CaseCase{"@[`{", false, "@[`{"}));

}  // namespace
}  // namespace tap::test
