// The colours a terminal is sent for the page's attributes, as --colors
// asks: the exact VGA colours in RGB, or the nearest entries of the
// 256-colour palette, or the terminal's own 16. Read back from libvterm.
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

TEST(Colours, ExactVgaOrTheNearest256OrTheTerminals16AsAskedFor)
{
    struct Case {
        const char* option;
        std::array<int, 3> index;  // brown, dark grey, light blue: palette entries, or -1
        std::array<std::uint32_t, 3> rgb;  // where -1: the colours themselves
    };
    const Case cases[] = {
        {"--colors=rgb", {-1, -1, -1}, {0xAA5500, 0x555555, 0x5555FF}},
        {"--colors=256", {130, 240, 63}, {}},
        {"--colors=16", {3, 8, 12}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempDir dir;
        // Brown, dark grey (bold black) and light blue (bold blue) letters.
        std::ofstream(dir.path() / "art.ans", std::ios::binary) << "\x1b[0;33mB\x1b[1;30mG\x1b[1;34mL\x1b[0m\r\n";
        Session s(Launch{TAP_BINARY, {c.option, "art.ans"}, dir.path()});
        s.wait_for([&] { return s.shows(1, 1, "BGL") && s.shows(24, 1, "Row:"); }, "the loaded letters");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.fg_index(1, 1 + i), c.index[i]) << "letter " << i;
            if (c.index[i] < 0) {
                EXPECT_EQ(s.fg_rgb(1, 1 + i), c.rgb[i]) << "letter " << i;
            }
        }
    }
}

}  // namespace
}  // namespace tap::e2e
