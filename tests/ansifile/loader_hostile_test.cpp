// Files that carry terminal control strings: window titles, clipboard writes,
// device control and application strings, 8-bit controls, terminal queries
// and mode changes, raw ESC. Whatever the loader makes of them, only glyphs
// reach the page: no ESC byte is ever a cell, the text after the sequence is
// not swallowed, and a sequence the driver does not render changes neither
// the attribute nor the place of what follows.
#include <algorithm>

#include "tests/ansifile/hostile_fixture.h"

namespace tap::test {
namespace {

using namespace std::string_literals;

struct Hostile {
    const char* name;
    std::string bytes;  // followed in the file by "AFTER"
    bool in_place;      // "AFTER" starts at row 1, column 1, in the cleared attribute
};

const Hostile hostile[] = {
    // Strings a terminal would act on. How much of one the driver shows as
    // glyphs is its choice; the text after it survives.
    {"OscTitleBel", "\x1b]0;evil title\x07", false},
    {"OscTitleSt", "\x1b]2;evil title\x1b\\", false},
    {"OscClipboard", "\x1b]52;c;ZXZpbA==\x07", false},
    {"OscColours", "\x1b]4;1;rgb:ff/00/00\x1b\\\x1b]104\x07", false},
    {"DcsStatusQuery", "\x1bP1$qm\x1b\\", false},
    {"DcsLong", "\x1bP" + std::string(200, 'q') + "\x1b\\", false},
    {"Apc", "\x1b_application payload\x1b\\", false},
    {"PmAndSos", "\x1b^privacy\x1b\\\x1bXstring\x1b\\", false},
    {"C1Controls", "\x9b" "31m\x9d" "0;t\x9c\x90q\x9c\x9f\x9e", false},
    {"RawEscBeforeControl", "\x1b\x07\x1b\x08", false},
    {"EscEscSequence", "\x1b\x1b[0m", false},
    {"EscNul", "\x1b\0\r\n"s, false},
    // Queries and mode changes: consumed whole, nothing drawn.
    {"CursorReport", "\x1b[6n", true},
    {"DeviceAttributes", "\x1b[c\x1b[>c\x1b[=c", true},
    {"TitleReport", "\x1b[21t\x1b[18t\x1b[22;0t", true},
    {"AlternateScreen", "\x1b[?1049h\x1b[?47h", true},
    {"MouseAndPaste", "\x1b[?1000h\x1b[?1006h\x1b[?2004h", true},
    {"HiddenCursorAndKeypad", "\x1b[?25l\x1b[?1h", true},
    {"ScrollRegion", "\x1b[5;10r", true},
    {"Reset", "\x1b" "c", true},
    {"CharsetSelect", "\x1b(0\x1b)B", true},
    {"KeypadModes", "\x1b=\x1b>", true},
};

void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

class HostileBytes : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileBytes, OnlyGlyphsReachThePage)
{
    const Hostile& h = GetParam();
    const HostileDir dir;
    ScriptedHost keys;
    startup_workspace();
    load(dir.file("hostile.ans", h.bytes + "AFTER\r\n"));

    expect_consistent();
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            ASSERT_NE(page_char(x, y), 0x1B) << "ESC drawn at " << x << "," << y << "\n" << page_dump();

    std::string all;
    for (int r = 0; r < 24; ++r)
        all += ws_text(r);
    const auto at = all.find("AFTER");
    ASSERT_NE(at, std::string::npos) << page_dump();
    if (h.in_place) {
        EXPECT_EQ(ws_text(0), "AFTER" + std::string(75, ' ')) << page_dump();
        for (int c = 0; c < 80; ++c)
            EXPECT_EQ(ws_attr(0, c), cleared_attr) << "column " << c;
    }
    EXPECT_EQ(keys.bells, 0) << "a BEL in a file is a glyph, not the console bell";
}

INSTANTIATE_TEST_SUITE_P(Loader, HostileBytes, ::testing::ValuesIn(hostile),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// 8-bit controls are glyphs like any other byte: an 8-bit CSI starts nothing,
// so the "[31m" after it is text and the attribute stays.
TEST(EightBitControls, CsiIsAGlyphAndStartsNoSequence)
{
    const HostileDir dir;
    ScriptedHost keys;
    startup_workspace();
    load(dir.file("c1.ans", "\x9b" "31mX\x9d" "0;t\x9c"));
    EXPECT_EQ(ws_text(0).substr(0, 10), "\x9b" "31mX\x9d" "0;t\x9c");
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(ws_attr(0, c), cleared_attr) << "column " << c;
}

}  // namespace
}  // namespace tap::test
