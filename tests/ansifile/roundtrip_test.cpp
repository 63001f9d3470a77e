// Write then load: the workspace comes back, except for what the file format
// cannot carry.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "ansifile/encoder.h"
#include "ansifile/loader.h"
#include "saving/safewrite.h"
#include "iolib/pagebuf.h"
#include "platform/console.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/page.h"

namespace tap {
namespace {

struct Cell {
    char ch = ' ';
    unsigned char attr = 0x0E;  // never written: the clear-screen attribute
};
using Expected = std::array<std::array<Cell, 80>, saved_rows>;

int length(const grid& text, int r) { return static_cast<int>(strnlen(text.data() + r * ws_stride, 80)); }
char ch(const grid& g, int r, int c) { return g[r * ws_stride + c]; }
unsigned char at(const grid& g, int r, int c) { return static_cast<unsigned char>(g[r * ws_stride + c]); }

// What loading the written workspace gives back: every written character with
// attribute bits 0-6 (the blink bit is not encoded), and blanks in 0x0E where
// the writer dropped trailing blanks on black.
Expected expected_after_load(const grid& text, const grid& attrs)
{
    grid trimmed = text;
    for (int r = 0; r < saved_rows; ++r)
        ctrim(trimmed, attrs, r);
    Expected e{};
    for (int r = 0; r < saved_rows; ++r)
        for (int c = 0; c < length(trimmed, r); ++c)
            e[r][c] = {ch(trimmed, r, c), static_cast<unsigned char>(at(attrs, r, c) & 0x7F)};
    return e;
}

void random_workspace(std::mt19937& rng)
{
    test::clear_workspace();
    unsigned char attr = static_cast<unsigned char>(rng());
    for (int r = 0; r < saved_rows; ++r) {
        const int kind = static_cast<int>(rng() % 8);
        const int len = kind == 0 ? 0 : kind <= 2 ? 80 : static_cast<int>(rng() % 80) + 1;
        const bool all_blank = kind == 3;
        const int tail = rng() % 3 == 0 ? static_cast<int>(rng() % 12) : 0;  // trailing blanks
        for (int c = 0; c < len; ++c) {
            if (rng() % 4 == 0)
                attr = rng() % 3 == 0 ? static_cast<unsigned char>(rng() & 0x8F)  // black background
                                      : static_cast<unsigned char>(rng());
            const bool blank = all_blank || c >= len - tail || rng() % 4 == 0;
            screen[r * ws_stride + c] = blank ? ' ' : test::random_char(rng);
            colormap[r * ws_stride + c] = static_cast<char>(attr);
        }
        screen[r * ws_stride + len] = '\0';
    }
}

class RoundTrip : public ::testing::Test {
protected:
    void load_back(const std::string& bytes)
    {
        ASSERT_EQ(write_file_safely("rt.ans", bytes), WriteResult::written);
        binit(2);
        test::clear_page();
        con::textcolor(14);
        con::textbackground(0);
        infname = "rt.ans";
        getfile(infname);
    }

    // The first differences, readably.
    std::string differences(const Expected& e)
    {
        std::ostringstream out;
        int shown = 0;
        for (int r = 0; r < saved_rows; ++r)
            for (int c = 0; c < 80; ++c)
                if ((ch(screen, r, c) != e[r][c].ch || at(colormap, r, c) != e[r][c].attr) && shown++ < 8)
                    out << " (" << r << "," << c << ") got " << int(static_cast<unsigned char>(ch(screen, r, c))) << "/"
                        << int(at(colormap, r, c)) << " want " << int(static_cast<unsigned char>(e[r][c].ch)) << "/"
                        << int(e[r][c].attr);
        return out.str();
    }

    test::ScratchDir dir;
};

TEST_F(RoundTrip, RandomWorkspacesComeBack)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        random_workspace(rng);
        const grid text = screen;
        const grid attrs = colormap;
        const Expected e = expected_after_load(text, attrs);
        load_back(ansi_image());
        const std::string diff = differences(e);
        ASSERT_TRUE(diff.empty()) << "seed " << seed << ":" << diff;
    }
}

TEST_F(RoundTrip, ALineLongerThan5999BytesLoadsWhole)
{
    // 22 rows of 80 with a colour change at every cell: one file line of
    // more than 19,000 bytes.
    test::clear_workspace();
    for (int r = 0; r < saved_rows; ++r) {
        for (int c = 0; c < 80; ++c) {
            screen[r * ws_stride + c] = static_cast<char>('A' + (r + c) % 26);
            colormap[r * ws_stride + c] = static_cast<char>(1 + (r * 80 + c) % 127);
        }
        screen[r * ws_stride + 80] = '\0';
    }
    const grid text = screen;
    const grid attrs = colormap;
    const std::string bytes = ansi_image();
    ASSERT_GT(bytes.size(), 19000u);
    ASSERT_EQ(bytes.find('\n'), std::string::npos);
    load_back(bytes);
    for (int r = 0; r < saved_rows; ++r)
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(ch(screen, r, c), ch(text, r, c)) << r << "," << c;
            ASSERT_EQ(at(colormap, r, c), at(attrs, r, c)) << r << "," << c;
        }
}

TEST_F(RoundTrip, ColouredBlanksComeBackInPlace)
{
    test::clear_workspace();
    test::set_row(0, "ab   ", 0x07);
    test::set_attrs(0, 2, 3, 0x40);                      // coloured blanks ending a short row
    test::set_row(1, std::string(76, 'x') + "    ", 0x1F);
    test::set_attrs(1, 76, 4, 0x20);                     // ... ending a row of 80
    test::set_row(3, "after the empty row", 0x07);
    const Expected e = expected_after_load(screen, colormap);
    load_back(ansi_image());
    EXPECT_EQ(differences(e), "");
    EXPECT_EQ(at(colormap, 0, 4), 0x40);
    EXPECT_EQ(at(colormap, 1, 79), 0x20);
    EXPECT_EQ(test::row_text(3, 0, 5), "after");
}

TEST_F(RoundTrip, BlanksOnColourRunningOnPastAFullRowComeBack)
{
    // Row 1 (blanks only) continues row 0's run of blanks on blue on the same
    // file line: all of them come back painted.
    test::clear_workspace();
    test::set_row(0, std::string(78, 'x') + "  ", 0x07);
    test::set_attrs(0, 78, 2, 0x10);
    test::set_row(1, "     ", 0x10);
    test::set_row(2, "z", 0x07);
    load_back(ansi_image());
    EXPECT_EQ(at(colormap, 0, 79), 0x10);
    EXPECT_EQ(at(colormap, 1, 0), 0x10);
    EXPECT_EQ(at(colormap, 1, 4), 0x10);
    EXPECT_EQ(at(colormap, 1, 5), 0x0E);
    EXPECT_EQ(test::row_text(2, 0, 1), "z");
}

}  // namespace
}  // namespace tap
