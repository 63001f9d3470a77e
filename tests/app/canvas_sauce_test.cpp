// Canvas mode's own keys: Alt-I (iCE colours and the SAUCE flag), Alt-S (the
// SAUCE panel), and the help's page of canvas keys. In the default mode the
// same keys do nothing.
#include "app/funkeyhelp.h"
#include "tests/app/canvas_fixture.h"
#include "tests/app/edit_fixture.h"

namespace tap::test {
namespace {

using CanvasKeys = CanvasLoop;

TEST_F(CanvasKeys, AltITogglesBrightBackgroundsAndTheSauceFlag)
{
    std::vector<bool> shown;
    keys.before_read = [&](int) { shown.push_back(bright_backgrounds()); };
    keys.alt('i');
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(c.sauce.has_value());  // a file without a record gets one
    EXPECT_TRUE(c.sauce->ice());
    EXPECT_TRUE(bright_backgrounds());
    ASSERT_GE(shown.size(), 2u);
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[1]);

    SetUp();
    c.sauce = Sauce::blank();
    c.sauce->set_ice(true);
    c.sauce->set_title("kept");
    keys.before_read = [&](int n) {
        if (n == 0) {
            EXPECT_TRUE(bright_backgrounds());  // shown from the start as the flag says
        }
    };
    keys.alt('i');
    run();
    EXPECT_FALSE(c.sauce->ice());
    EXPECT_FALSE(bright_backgrounds());
    EXPECT_EQ(c.sauce->title(), "kept");
}

// A record that Alt-I made only to hold the flag goes again when the flag is
// turned off, so looking at iCE colours leaves a file without SAUCE as it was;
// one that holds anything else stays.
TEST_F(CanvasKeys, AltIOnAndOffLeavesAFileWithoutARecordWithout)
{
    keys.alt('i');
    keys.alt('i');
    run();
    EXPECT_FALSE(c.sauce.has_value());
    EXPECT_FALSE(bright_backgrounds());

    SetUp();
    keys.alt('i');
    keys.alt('s');
    keys.type("Named").enter().enter().enter();
    keys.alt('i');
    run();
    ASSERT_TRUE(c.sauce.has_value());
    EXPECT_EQ(c.sauce->title(), "Named");
    EXPECT_FALSE(c.sauce->ice());

    SetUp();
    Sauce loaded = Sauce::blank();
    loaded.record[90] = 42;  // a file size: a record from a file, not a new one
    c.sauce = loaded;
    keys.alt('i');
    keys.alt('i');
    run();
    ASSERT_TRUE(c.sauce.has_value());
    EXPECT_EQ(c.sauce->record, loaded.record);
}

TEST_F(CanvasKeys, AltSEditsTitleAuthorAndGroup)
{
    std::string panel_title_row;
    keys.alt('s');
    keys.before_read = [&](int n) {
        if (n == 1) {
            panel_title_row = page_text(13, 11, 6);
        }
    };
    keys.type("Night City").enter().type("someone").enter().type("crew").enter();
    run();
    ASSERT_TRUE(c.sauce.has_value());
    EXPECT_EQ(c.sauce->title(), "Night City");
    EXPECT_EQ(c.sauce->author(), "someone");
    EXPECT_EQ(c.sauce->group(), "crew");
    EXPECT_EQ(panel_title_row, "Title:");
    EXPECT_EQ(page_row(11), label(10));  // the canvas is back when the panel closes
    for (int r = 0; r < 60; ++r)
        ASSERT_EQ(text(r), label(r)) << r;
}

TEST_F(CanvasKeys, AltSShowsTheRecordAndUpGoesBack)
{
    c.sauce = Sauce::blank();
    c.sauce->set_title("Old title");
    c.sauce->set_author("Old author");
    std::string shown_author;
    keys.before_read = [&](int n) {
        if (n == 1) {
            shown_author = page_text(21, 12, 10);
        }
    };
    keys.alt('s');
    keys.enter().key(KeyName::up).type("New").enter().enter().enter();
    run();
    EXPECT_EQ(shown_author, "Old author");
    EXPECT_EQ(c.sauce->title(), "New title");  // typed over "Old" in overwrite mode
    EXPECT_EQ(c.sauce->author(), "Old author");
}

// Records written elsewhere often pad their text with NULs: a field the panel
// leaves as it was keeps its bytes, and an edited one changes alone.
TEST_F(CanvasKeys, AltSKeepsTheBytesOfFieldsLeftAsTheyWere)
{
    Sauce nul_padded = Sauce::blank();
    const auto put = [&](size_t at, size_t len, std::string_view v) {
        std::fill_n(nul_padded.record.begin() + at, len, '\0');
        std::copy(v.begin(), v.end(), nul_padded.record.begin() + at);
    };
    put(7, 35, "Title");
    put(42, 20, "Author");
    put(62, 20, "Group");
    c.sauce = nul_padded;
    keys.alt('s');
    keys.enter().enter().enter();  // every field accepted as shown
    run();
    ASSERT_TRUE(c.sauce.has_value());
    EXPECT_EQ(c.sauce->record, nul_padded.record);

    SetUp();
    c.sauce = nul_padded;
    keys.alt('s');
    keys.enter().type("B").enter().enter();  // the author edited
    run();
    ASSERT_TRUE(c.sauce.has_value());
    EXPECT_EQ(c.sauce->author(), "Buthor");
    for (size_t i = 0; i < nul_padded.record.size(); ++i)
        if (i < 42 || i >= 62) {
            EXPECT_EQ(c.sauce->record[i], nul_padded.record[i]) << "byte " << i;
        }
}

TEST_F(CanvasKeys, AltSLeftWithEscOrEmptyChangesNothing)
{
    keys.alt('s');
    keys.enter().enter().enter();  // nothing filled in
    keys.alt('s');
    keys.type("x").esc();
    run();
    EXPECT_FALSE(c.sauce.has_value());
}

TEST_F(CanvasKeys, HelpShowsPagesOfCanvasKeys)
{
    std::vector<std::string> pages;
    std::vector<std::string> paging;  // rows 11-12 of each page: PgUp and PgDn
    keys.before_read = [&](int n) {
        if (n >= 1 && n <= 4) {
            pages.push_back(page_row(2));
            paging.push_back(page_row(11) + "|" + page_row(12));
        }
    };
    keys.fkey(1).key(' ').key(' ').key(' ').key(' ');
    run();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_NE(pages[0].find("Cursor Movement:"), std::string::npos);
    EXPECT_NE(pages[1].find("Canvas Mode:"), std::string::npos);
    EXPECT_NE(pages[2].find("Drawing in Colour, Glyph Sets and Undo:"), std::string::npos);
    EXPECT_NE(pages[3].find("Blocks, the Mouse and the Half-Block Brush:"), std::string::npos);
    // The first page says what PgUp and PgDn do on a canvas, not the default mode's words.
    EXPECT_NE(paging[0].find("PgUp, ^r - move up a view"), std::string::npos) << paging[0];
    EXPECT_NE(paging[0].find("PgDn, ^c - move down a view"), std::string::npos) << paging[0];
    EXPECT_EQ(paging[0].find("top line"), std::string::npos) << paging[0];
    EXPECT_EQ(page_row(2), label(1));
}

using DefaultModeKeys = EditLoop;

TEST_F(DefaultModeKeys, CanvasKeysAreUnboundOutsideCanvasMode)
{
    settext(0, "abc");
    keys.alt('i').alt('s').type("x");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(text(0), padded("xbc"));
    EXPECT_FALSE(bright_backgrounds());
}

// The drawing keys too: no glyph, no set, no pick, no redo; typing keeps the
// cells' colours and F5 opens on 07 as the Part has it.
TEST_F(DefaultModeKeys, CanvasDrawingKeysAreUnboundOutsideCanvasMode)
{
    settext(0, "abc");
    for (const char ch : std::string("1234567890,.tpr"))
        keys.alt(ch);
    for (int n = 1; n <= 10; ++n)
        keys.key(Key::named(fkey_name(n), mod::shift));
    std::string field;
    keys.before_read = [&](int) {
        if (page_text(26, 13, 2) != "  " && field.empty() && page_row(2).find("Color Attribute") != std::string::npos)
            field = page_text(26, 13, 2);
    };
    keys.type("x").fkey(5).key(keycode::esc);
    funkey_help();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(text(0), padded("xbc"));
    EXPECT_EQ(attr(0, 0), 15);
    EXPECT_EQ(field, "07");
    EXPECT_EQ(page_row(25).substr(0, 5), "1Help");
}

}  // namespace
}  // namespace tap::test
