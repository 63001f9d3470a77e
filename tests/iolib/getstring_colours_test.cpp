// A field whose characters carry their colours (canvas mode, typing in the
// working colour), and the hook that hears of each key that changed it.
#include <string>
#include <utility>
#include <vector>

#include "iolib/directvideo.h"
#include "iolib/getstring.h"
#include "iolib/retcodes.h"
#include "iolib/settings.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

constexpr int width = 8;
const FieldKeys no_keys;

// "abcdefgh" in colours 1 to 8, the working colour 4E.
struct Coloured {
    std::string text = "abcdefgh";
    std::string attrs = "\x01\x02\x03\x04\x05\x06\x07\x08";
};

struct ColourCase {
    const char* what;
    char mode;  // insert
    int start;
    Keys keys;  // Enter is pressed after them
    std::string text;
    std::string attrs;
};

class ColouredField : public IolibTest {
protected:
    std::vector<std::pair<int, int>> heard;  // (before, after) of each change

    Coloured run(const Coloured& in, int start, bool hook = true)
    {
        Coloured f = in;
        // The screen as the loop's repaint leaves it: each cell in its colour.
        for (int i = 0; i < width; ++i)
            cputchxy(i + 1, 1, f.text[static_cast<size_t>(i)], static_cast<unsigned char>(f.attrs[static_cast<size_t>(i)]));
        f.text.push_back('\0');
        FieldEdits edits{f.attrs.data(), 0x4E, nullptr};
        if (hook)
            edits.changed = [this](int before, int after) { heard.emplace_back(before, after); };
        int c = start;
        KeyClaim none;
        getstring(1, 1, &c, f.text.data(), width, no_keys, none, edits);
        f.text.pop_back();
        return f;
    }
};

TEST_F(ColouredField, TypedCharactersTakeTheColourAndMovedOnesKeepTheirs)
{
    const ColourCase cases[] = {
        {"overwrite", 0, 2, {'X', 'Y'}, "abXYefgh", "\x01\x02\x4E\x4E\x05\x06\x07\x08"},
        {"insert", 1, 2, {'X'}, "abXcdefg", "\x01\x02\x4E\x03\x04\x05\x06\x07"},
        {"insert next to the last column", 1, 6, {'X'}, "abcdefXg", "\x01\x02\x03\x04\x05\x06\x4E\x07"},
        {"Del", 0, 2, {KeyName::del}, "abdefgh ", "\x01\x02\x04\x05\x06\x07\x08\x08"},
        {"^G in the last column", 0, 7, {7}, "abcdefg ", "\x01\x02\x03\x04\x05\x06\x07\x08"},
        {"^T (the last column stays)", 0, 0, {20}, "h       ", "\x08\x08\x08\x08\x08\x08\x08\x08"},
        {"moves change nothing", 0, 3, {KeyName::left, 1, 6, 9, 10, 8}, "abcdefgh",
         "\x01\x02\x03\x04\x05\x06\x07\x08"},
    };
    for (const auto& c : cases) {
        insert = c.mode;
        for (const ScriptKey& k : c.keys)
            keys.key(k);
        keys.enter();
        const Coloured out = run(Coloured{}, c.start);
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_EQ(out.attrs, c.attrs) << c.what;
        for (int i = 0; i < width; ++i) {
            EXPECT_EQ(page_char(i + 1, 1), out.text[static_cast<size_t>(i)]) << c.what << ", column " << i + 1;
            EXPECT_EQ(page_attr(i + 1, 1), static_cast<unsigned char>(out.attrs[static_cast<size_t>(i)]))
                << c.what << ", column " << i + 1;
        }
    }
    insert = 0;
}

// Cells the key did not change keep what the screen shows there (a block's
// mark drawn over the row, say): the field writes colours only where they
// changed.
TEST_F(ColouredField, CellsLeftAloneKeepTheirColoursOnTheScreen)
{
    keys.type("X").key(KeyName::left).key(KeyName::del).enter();
    cputchxy(1, 1, 'a', 0x70);  // over the stored colour 01 of column 1
    Coloured f;
    f.text.push_back('\0');
    FieldEdits edits{f.attrs.data(), 0x4E, nullptr};
    int c = 4;
    KeyClaim none;
    for (int i = 2; i <= width; ++i)
        cputchxy(i, 1, f.text[static_cast<size_t>(i - 1)], 0x70);
    getstring(1, 1, &c, f.text.data(), width, no_keys, none, edits);
    EXPECT_EQ(page_attr(1, 1), 0x70);
    EXPECT_EQ(page_attr(4, 1), 0x70);  // before the cells Del moved
    EXPECT_EQ(page_attr(5, 1), 0x06);  // f moved left with its colour
    EXPECT_EQ(page_char(5, 1), 'f');
}

// ^T on "ab  cdef" from column 2 takes the two blanks; the blanks coming in
// at the end take the last cell's colour.
TEST_F(ColouredField, DeletedWordPullsTheColoursAlong)
{
    keys.ctrl('t').enter();
    Coloured in;
    in.text = "ab  cdef";
    const Coloured out = run(in, 2);
    EXPECT_EQ(out.text, "abcdef  ");
    EXPECT_EQ(out.attrs, std::string("\x01\x02\x05\x06\x07\x08\x08\x08"));
}

TEST_F(ColouredField, TheHookHearsEachChangeWithTheColumnsAround)
{
    keys.type("XY").key(KeyName::left).key(KeyName::del).key(KeyName::right).ctrl('t').enter();
    run(Coloured{}, 0);
    const std::vector<std::pair<int, int>> want = {{0, 1}, {1, 2}, {1, 1}, {2, 2}};
    EXPECT_EQ(heard, want);
}

// A character typed in the last column runs past the end and ends the
// field: the hook still hears of it, first.
TEST_F(ColouredField, TheHookHearsTheCharacterThatEndsTheField)
{
    keys.type("Z");
    insert = 0;
    const Coloured out = run(Coloured{}, 7);
    EXPECT_EQ(out.text, "abcdefgZ");
    const std::vector<std::pair<int, int>> want = {{7, 8}};
    EXPECT_EQ(heard, want);
}

// Without attributes the field is the Part's: characters only, and the hook
// is still told.
TEST_F(IolibTest, AHookWithoutColoursLeavesTheColours)
{
    std::vector<int> heard;
    FieldEdits edits{nullptr, 0x4E, [&](int before, int) { heard.push_back(before); }};
    keys.type("X").enter();
    std::string text = "abc";
    text.resize(width + 1, '\0');
    int c = 1;
    KeyClaim none;
    EXPECT_EQ(getstring(1, 1, &c, text.data(), width, no_keys, none, edits), retcode::done);
    EXPECT_EQ(std::string(text.c_str()), "aXc     ");
    EXPECT_EQ(page_attr(2, 1), 0);  // as the cleared page had it
    EXPECT_EQ(heard, std::vector<int>{1});
}

}  // namespace
}  // namespace tap::test
