// Glyphs a canvas cell holds but a file cannot: the canvas writer writes
// look-alikes, so the file keeps its shape and loads back whole.
#include <gtest/gtest.h>

#include <string>

#include "ansifile/canvas.h"
#include "ansifile/encoder.h"
#include "ansifile/sauce.h"
#include "tests/ansifile/ansifile_fixture.h"

namespace tap {
namespace {

TEST(LookAlikes, EachGlyphNoFileKeepsHasOneAndEveryOtherIsItself)
{
    const struct {
        unsigned char glyph, written;
    } cases[] = {
        {0x09, 'o'}, {0x0A, 0x08}, {0x0D, 0x0E}, {0x1A, 0x10}, {0x1B, 0x11},
        {0x01, 0x01}, {0x07, 0x07}, {0x08, 0x08}, {0x0C, 0x0C}, {0x1F, 0x1F}, {' ', ' '}, {0xB0, 0xB0}, {0xFF, 0xFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(look_alike(c.glyph), c.written) << int{c.glyph};
        EXPECT_EQ(unkept_glyph(c.glyph), c.glyph != c.written) << int{c.glyph};
        EXPECT_FALSE(unkept_glyph(c.written)) << int{c.glyph};  // every look-alike is kept
    }
}

// A row holding every such glyph between letters, → (Ctrl-Z) and ← (ESC, with
// what reads as a sequence after it) among them, then a SAUCE record: saved
// and loaded again, each is its look-alike in its own cell, the next row is
// the next row, and the record is whole.
TEST(LookAlikes, ASavedCanvasLoadsBackCellForCell)
{
    test::ScratchDir dir;
    Canvas c = blank_canvas(3);
    const std::string row = std::string("a\x09") + "b\x0a" + "c\x0d" + "d\x1a" + "e\x1b" + "[2Jf";
    row.copy(c.textrow(0), row.size());
    const std::string next = "next row";
    next.copy(c.textrow(1), next.size());
    c.sauce = Sauce::blank();
    c.sauce->set_title("kept");
    test::write_file("s.ans", canvas_image(c));
    Canvas back = load_canvas("s.ans").doc;
    ASSERT_EQ(back.rows, 3);
    EXPECT_EQ(std::string(back.textrow(0), row.size()), std::string("ao") + "b\x08" + "c\x0e" + "d\x10" + "e\x11" + "[2Jf");
    EXPECT_EQ(std::string(back.textrow(1), next.size()), next);
    ASSERT_TRUE(back.sauce.has_value());
    EXPECT_EQ(back.sauce->title(), "kept");
}

}  // namespace
}  // namespace tap
