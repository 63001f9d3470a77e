// The PNG of a canvas: libansilove's drawing of the bytes the canvas writer
// saves, pixel for pixel what the ansilove command draws of the saved file.
#include <gtest/gtest.h>

#include <string>

#include "ansifile/canvas.h"
#include "ansifile/pngimage.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/art_fixture.h"
#include "tests/support/png_pixels.h"

namespace tap::test {
namespace {

struct ArtCase {
    const char* name;
    int rows;
    enum { none, plain, ice } sauce;
    int cols = 80;      // of the art and its record
    int fallback = 80;  // the width the load is asked for where the record gives none
};

TEST(PngImage, IsWhatAnsiloveDrawsOfTheSavedFile)
{
    const ArtCase cases[] = {
        {"every attribute, iCE colours", 32, ArtCase::ice},
        {"every attribute, blink (no iCE)", 32, ArtCase::plain},
        {"no SAUCE record", 25, ArtCase::none},
        {"a tall canvas", 600, ArtCase::ice},
        {"1 column", 30, ArtCase::plain, 1},
        {"40 columns", 12, ArtCase::ice, 40},
        {"132 columns", 12, ArtCase::plain, 132},
        {"160 columns", 30, ArtCase::ice, 160},
        {"255 columns", 12, ArtCase::plain, 255},
        {"132 columns without a record, 132 asked for", 12, ArtCase::none, 132, 132},
    };
    ScratchDir dir;
    for (const ArtCase& a : cases) {
        SCOPED_TRACE(a.name);
        std::string art = cell_art(a.rows, every_attribute, a.cols);
        if (a.sauce != ArtCase::none)
            art += sauce_tail_for(art.size(), a.rows, a.sauce == ArtCase::ice, a.cols);
        write_file("art.ans", art);
        const Canvas c = load_canvas("art.ans", a.fallback).doc;
        ASSERT_EQ(c.rows, a.rows);
        ASSERT_EQ(c.width, a.cols);

        write_file("saved.ans", canvas_image(c));
        const Pixels want = ansilove_drawing(dir.path() / "saved.ans");
        ASSERT_EQ(want.error, "");
        const PngImage image = png_image(c);
        ASSERT_EQ(image.error, "");
        const Pixels got = decode_png(image.png);
        EXPECT_EQ(pixel_difference(got, want), "");
        // The canvas's size in the 8x16 font.
        EXPECT_EQ(got.width, a.cols * 8);
        EXPECT_EQ(got.height, a.rows * 16);
    }
}

// iCE colours follow the record's flag: the same cells with and without it
// differ where bit 7 is set (a bright background, or the dark one).
TEST(PngImage, TheIceFlagChangesTheBackgrounds)
{
    ScratchDir dir;
    const std::string art = cell_art(2, [](int, int col) { return ArtCell{'#', static_cast<unsigned char>(col < 40 ? 0x9E : 0x1E)}; });
    write_file("ice.ans", art + sauce_tail_for(art.size(), 2, true));
    write_file("plain.ans", art + sauce_tail_for(art.size(), 2, false));
    const Pixels ice = decode_png(png_image(load_canvas("ice.ans").doc).png);
    const Pixels plain = decode_png(png_image(load_canvas("plain.ans").doc).png);
    ASSERT_EQ(ice.error + plain.error, "");
    // The top left pixel of a cell is background in the VGA font's '#'.
    const auto at = [](const Pixels& p, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 3;
        return p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2];
    };
    EXPECT_EQ(at(ice, 0, 0), 0x5555FF);    // 0x9E: bright blue
    EXPECT_EQ(at(plain, 0, 0), 0x0000AA);  // blink on blue
    EXPECT_EQ(at(ice, 41 * 8, 0), 0x0000AA);
    EXPECT_EQ(at(plain, 41 * 8, 0), 0x0000AA);
}

TEST(PngImage, NameTakesPngForTheExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"pic.ans", "pic.png"},      {"pic", "pic.png"},          {"a.b.ans", "a.b.png"},
        {"v1.2/pic", "v1.2/pic.png"}, {"./pic.ANS", "./pic.png"}, {".hidden", ".hidden.png"},
        // A directory's name gets nothing that would make it a hidden file.
        {".", "."}, {"..", ".."}, {"sub/", "sub/"}, {"sub/.", "sub/."}, {"sub/..", "sub/.."},
    };
    for (const auto& [name, png] : cases)
        EXPECT_EQ(png_name(name), png) << name;
}

}  // namespace
}  // namespace tap::test
