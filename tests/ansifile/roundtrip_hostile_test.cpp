// Workspaces the write-then-load fuzzer found hard (their inputs are kept in
// tests/fuzz/regressions/), with neighbours that work, as readable cases:
// written and loaded again, every cell and attribute bits 0-6 come back,
// except blanks on black at the end of a row, which come back as blanks in
// 0x0E.
#include <functional>

#include "ansifile/encoder.h"
#include "tests/ansifile/hostile_fixture.h"

namespace tap::test {
namespace {

// Paints n cells from (r, c) on, running on into the next rows.
void paint(int r, int c, int n, char ch, unsigned char attr)
{
    for (int cell = r * 80 + c; n > 0; ++cell, --n) {
        screen[(cell / 80) * ws_stride + cell % 80] = ch;
        colormap[(cell / 80) * ws_stride + cell % 80] = static_cast<char>(attr);
    }
}

// The editing loop's workspace: 22 rows of 80 blanks in 15.
void blank_workspace()
{
    startup_workspace();
    paint(0, 0, 22 * 80, ' ', 15);
}

void expect_round_trip(const grid& text, const grid& attrs)
{
    for (int r = 0; r < 24; ++r) {
        int kept = 0;
        if (r < 22) {
            kept = 80;
            while (kept > 0 && text[r * ws_stride + kept - 1] == ' ' && (attrs[r * ws_stride + kept - 1] & 0x70) == 0)
                --kept;
        }
        for (int c = 0; c < 80; ++c) {
            const char want = c < kept ? text[r * ws_stride + c] : ' ';
            const int want_attr = c < kept ? attrs[r * ws_stride + c] & 0x7F : cleared_attr;
            ASSERT_EQ(screen[r * ws_stride + c], want) << "row " << r << " column " << c;
            ASSERT_EQ(ws_attr(r, c) & 0x7F, want_attr)
                << std::hex << "row " << std::dec << r << " column " << c << ": attribute 0x" << std::hex
                << (attrs[r * ws_stride + c] & 0xFF) << " written, 0x" << int{ws_attr(r, c)} << " loaded";
        }
    }
}

struct Painting {
    const char* name;
    std::function<void()> paint;
};

const Painting paintings[] = {
    // Found by the fuzzer: blanks on colour that carry on from a full row
    // into the next one, on the same line of the file.
    {"PaintedBlanksRunIntoTheNextRow", [] { paint(0, 0, 107, ' ', 0x55); }},
    {"BlinkingPaintRunsIntoTheNextRow", [] { paint(0, 0, 127, ' ', 0xEA); }},
    {"GlyphThenPaintIntoTheNextRow", [] { paint(0, 0, 1, 'X', 0x17); paint(0, 1, 159, ' ', 0x17); }},
    {"WholeWorkspacePainted", [] { paint(0, 0, 22 * 80, ' ', 0x4E); }},
    {"PaintAfterTextInTheLastRow", [] { paint(20, 0, 5, '#', 0x1F); paint(20, 5, 155, ' ', 0x60); }},
    // Neighbours that hold already.
    {"PaintedBlanksEndTheirRow", [] { paint(0, 0, 1, 'X', 0x17); paint(0, 1, 79, ' ', 0x17); }},
    {"PaintInsideALine", [] { paint(3, 70, 20, ' ', 0x30); paint(4, 10, 1, 'Y', 0x0F); }},
    {"BlanksOnBlackAfterPaint", [] { paint(5, 0, 80, ' ', 0x20); paint(6, 0, 40, ' ', 0x07); paint(6, 40, 1, 'Z', 0x07); }},
};

void PrintTo(const Painting& c, std::ostream* os) { *os << c.name; }

class PaintedRoundTrip : public ::testing::TestWithParam<Painting> {};

TEST_P(PaintedRoundTrip, ComesBackInPlace)
{
    const HostileDir dir;
    ScriptedHost keys;
    blank_workspace();
    GetParam().paint();
    const grid text = screen;
    const grid attrs = colormap;
    const std::string name = dir.file("painted.ans", ansi_image(text, attrs));
    startup_workspace();
    load(name);
    expect_consistent();
    expect_round_trip(text, attrs);
}

INSTANTIATE_TEST_SUITE_P(Writer, PaintedRoundTrip, ::testing::ValuesIn(paintings),
                         [](const ::testing::TestParamInfo<Painting>& info) { return std::string(info.param.name); });

// Found by the loader fuzzer: a page cleared in a colour, saved as it loaded
// and loaded again, is the same page.
TEST(LoadedPictureResaved, PageClearedInColourComesBack)
{
    const HostileDir dir;
    ScriptedHost keys;
    startup_workspace();
    load(dir.file("cleared.ans", "\x1b[41m\x1b[J"));
    for (int r = 0; r < 24; ++r)
        EXPECT_EQ(ws_attr(r, 0), 0x4E) << "row " << r;
    const grid text = screen;
    const grid attrs = colormap;
    const std::string name = dir.file("resaved.ans", ansi_image(text, attrs));
    startup_workspace();
    load(name);
    expect_round_trip(text, attrs);
}

}  // namespace
}  // namespace tap::test
