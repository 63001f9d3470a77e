// The emergency save as a crash runs it, from the work where it is: the file
// holds exactly the writer's bytes for every kind of workspace and canvas,
// it reads no further than a canvas's grids reach, it allocates nothing, and
// work that is as it was loaded is not saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ansifile/canvas.h"
#include "ansifile/encoder.h"
#include "ansifile/workspace.h"
#include "platform/bytesink.h"
#include "saving/emergency.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/allocation_count.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::files_in;
using test::read_file;

// Text and attributes for row r of a grid in the workspace's layout: runs of
// one attribute (blink and black backgrounds included), blanks at the end of
// some rows, full rows, empty rows, line-feed cells.
void random_row(char* text, char* attrs, std::mt19937& rng)
{
    const int kind = static_cast<int>(rng() % 6);
    const int len = kind == 0 ? 0 : kind <= 2 ? 80 : static_cast<int>(rng() % 80) + 1;
    auto attr = static_cast<unsigned char>(rng());
    for (int j = 0; j < 80; ++j) {
        if (rng() % 5 == 0)
            attr = static_cast<unsigned char>(rng() % 3 == 0 ? rng() & 0x8F : rng());
        const bool blank = j >= len || rng() % 4 == 0;
        text[j] = blank ? ' ' : rng() % 50 == 0 ? '\n' : test::random_char(rng);
        attrs[j] = static_cast<char>(attr);
    }
    text[80] = '\0';
    if (kind == 5)
        text[len] = '\0';  // a row that ends early
}

class KeepWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::clear_workspace();
        emergency_canvas(nullptr);
        prepare_emergency_save("");
        note_work_loaded();
    }
    void TearDown() override { emergency_canvas(nullptr); }

    // What keep_work() wrote, the file then removed.
    std::string kept()
    {
        const EmergencyOutcome outcome = keep_work();
        EXPECT_TRUE(outcome.saved) << outcome.text;
        if (!outcome.saved)
            return "";
        EXPECT_EQ(outcome.text, "tapestrium.save");
        const std::string bytes = read_file("tapestrium.save");
        fs::remove("tapestrium.save");
        return bytes;
    }

    // The canvas registered as the work, loaded blank.
    void edit_canvas(Canvas& c)
    {
        emergency_canvas(&c);
        note_work_loaded();
    }

    test::ScratchDir dir;
};

TEST_F(KeepWork, WritesTheWritersBytesForEveryWorkspace)
{
    const struct {
        const char* what;
        std::function<void()> fill;
    } cases[] = {
        {"text in colours", [] {
             test::set_row(0, "Kept through a crash", 0x1E);
             test::set_row(3, "second row", 0x47);
         }},
        {"a new attribute in every cell of every row", [] {
             for (int r = 0; r < saved_rows; ++r)
                 for (int j = 0; j < 80; ++j) {
                     row(screen, r)[j] = static_cast<char>('A' + j % 26);
                     row(colormap, r)[j] = static_cast<char>(r * 80 + j);
                 }
         }},
        {"line-feed cells", [] { test::set_row(2, "a\nb\n", 0x0F); }},
        {"black on black last", [] { test::set_row(21, "hidden", 0x00); }},
        {"blanks on colour only", [] { test::set_row(10, "    ", 0x30); }},
        {"seeded rows", [] {
             std::mt19937 rng(11);
             for (int r = 0; r < 25; ++r)
                 random_row(row(screen, r), row(colormap, r), rng);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::clear_workspace();
        c.fill();
        EXPECT_EQ(kept(), ansi_image());
    }
}

Sauce record_with_comments(std::size_t lines)
{
    Sauce s = Sauce::blank();
    s.set_title("Crash course");
    s.set_author("Tester");
    s.set_ice(true);
    for (std::size_t i = 0; i < lines; ++i)
        s.comments.push_back(std::string(i % 3 == 0 ? 10 : i % 3 == 1 ? 64 : 70, static_cast<char>('a' + i % 26)));
    return s;
}

// Rows of 80 'x', then one that begins "SAUCE00", then 46 letters: the art's
// last 128 bytes begin "SAUCE00". With padding rows before, the one whose
// last 128 bytes straddle the end of the sink's first piece.
Canvas record_like_across_a_piece()
{
    for (int padding = 150; padding < 260; ++padding) {
        Canvas c = blank_canvas(padding + 2);
        for (int r = 0; r < padding; ++r)
            std::fill_n(c.textrow(r), 80, 'x');
        const std::string record_like = "SAUCE00" + std::string(73, 'y');
        std::copy(record_like.begin(), record_like.end(), c.textrow(padding));
        std::fill_n(c.textrow(padding + 1), 80, ' ');
        std::fill_n(c.textrow(padding + 1), 46, 'z');
        const std::string bytes = canvas_image(c);
        const std::size_t at = bytes.rfind("SAUCE00");
        if (bytes.back() == '\x1a' && at + 129 == bytes.size() && at < 16384 && at + 128 > 16384)
            return c;
    }
    ADD_FAILURE() << "no padding puts the record's look-alike across the first piece";
    return blank_canvas();
}

TEST_F(KeepWork, WritesTheWritersBytesForEveryCanvas)
{
    const struct {
        const char* what;
        std::function<Canvas()> make;
    } cases[] = {
        {"one letter", [] {
             Canvas c = blank_canvas();
             c.textrow(0)[0] = 'A';
             return c;
         }},
        {"9,999 seeded rows, blink, a record with comments", [] {
             Canvas c = blank_canvas(canvas_max_rows);
             std::mt19937 rng(5);
             for (int r = 0; r < c.rows; ++r)
                 random_row(c.textrow(r), c.attrrow(r), rng);
             c.sauce = record_with_comments(3);
             return c;
         }},
        {"more comments than a record counts", [] {
             Canvas c = blank_canvas(40);
             c.textrow(39)[5] = 'e';
             c.sauce = record_with_comments(300);
             return c;
         }},
        {"a record and blanks on colour", [] {
             Canvas c = blank_canvas(60);
             c.attrrow(30)[2] = 0x40;
             c.sauce = record_with_comments(0);
             return c;
         }},
        {"art that ends like a record, across a piece", record_like_across_a_piece},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas = blank_canvas();
        edit_canvas(canvas);
        canvas = c.make();
        EXPECT_EQ(kept(), canvas_image(canvas));
    }
}

// A canvas caught halfway through a change (its height set, its grids not
// yet grown): only the rows both grids hold are read, and saved as a canvas
// of that height.
TEST_F(KeepWork, ReadsNoFurtherThanTheGridsReach)
{
    const struct {
        const char* what;
        int text_rows, attr_rows;
    } cases[] = {{"both grids short", 30, 30}, {"the text short", 30, 31}, {"the attributes short", 31, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas whole = blank_canvas(30);
        whole.sauce = record_with_comments(1);
        for (int r = 0; r < 30; ++r)
            std::fill_n(whole.textrow(r), 80, static_cast<char>('a' + r % 26));
        Canvas caught = blank_canvas();
        edit_canvas(caught);
        caught = whole;
        caught.text.resize(static_cast<std::size_t>(c.text_rows) * ws_stride);
        caught.attrs.resize(static_cast<std::size_t>(c.attr_rows) * ws_stride, 7);
        caught.text.shrink_to_fit();
        caught.attrs.shrink_to_fit();
        caught.rows = canvas_max_rows;
        EXPECT_EQ(kept(), canvas_image(whole));
    }
}

// What a signal handler may not do after a crash: the save, whether it
// writes or finds nothing to keep, allocates nothing.
TEST_F(KeepWork, AllocatesNothing)
{
    if (!test::can_count_allocations())
        GTEST_SKIP() << "counting allocations needs the sanitizer build";
    using test::allocations_in;
    ASSERT_GT(allocations_in([] { std::vector<char> v(100); }), 0);  // the count sees one
    std::mt19937 rng(3);
    for (int r = 0; r < 25; ++r)
        random_row(row(screen, r), row(colormap, r), rng);
    EmergencyOutcome outcome;
    EXPECT_EQ(allocations_in([&] { outcome = keep_work(); }), 0);
    EXPECT_TRUE(outcome.saved) << outcome.text;

    Canvas c = blank_canvas(canvas_max_rows);
    for (int r = 0; r < c.rows; ++r)
        random_row(c.textrow(r), c.attrrow(r), rng);
    c.sauce = record_with_comments(20);
    emergency_canvas(&c);
    note_work_loaded();
    EXPECT_EQ(allocations_in([&] { outcome = keep_work(); }), 0);  // as loaded: compared only
    EXPECT_FALSE(outcome.saved);
    c.textrow(9000)[3] = '!';
    EXPECT_EQ(allocations_in([&] { outcome = keep_work(); }), 0);
    EXPECT_TRUE(outcome.saved) << outcome.text;
    EXPECT_EQ(read_file(std::string(outcome.text)), canvas_image(c));

    const Canvas empty = blank_canvas();
    emergency_canvas(&empty);
    EXPECT_EQ(allocations_in([&] { outcome = keep_work(); }), 0);
    EXPECT_EQ(outcome.text, "the canvas is empty");
}

// Work as it was loaded has nothing to lose: nothing is written, and the
// reason says so. Any change to what the file would hold is saved; a change
// the file cannot show (the colour of a blank on black past a row's end) is
// no change.
TEST_F(KeepWork, WorkAsLoadedIsNotSaved)
{
    test::set_row(0, "Loaded from a file", 0x1E);
    test::set_row(5, std::string("and kept") + std::string(72, ' '), 0x07);
    note_work_loaded();
    const struct {
        const char* what;
        std::function<void()> change, undo;
        bool saved;
    } changes[] = {
        {"a letter", [] { row(screen, 5)[0] = 'A'; }, [] { row(screen, 5)[0] = 'a'; }, true},
        {"a colour", [] { row(colormap, 0)[3] = 0x4E; }, [] { row(colormap, 0)[3] = 0x1E; }, true},
        {"a row typed below", [] { test::set_row(20, "x", 0x07); }, [] { test::set_row(20, "", 0x07); }, true},
        {"a blank's foreground past the end", [] { row(colormap, 5)[70] = 0x05; },
         [] { row(colormap, 5)[70] = 0x07; }, false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const EmergencyOutcome before = keep_work();
        EXPECT_FALSE(before.saved);
        EXPECT_EQ(before.text, "the workspace is as it was loaded");
        c.change();
        const EmergencyOutcome after = keep_work();
        EXPECT_EQ(after.saved, c.saved) << after.text;
        if (after.saved) {
            EXPECT_EQ(read_file("tapestrium.save"), ansi_image());
            fs::remove("tapestrium.save");
        }
        c.undo();
    }
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{});
}

TEST_F(KeepWork, ACanvasAsLoadedIsNotSaved)
{
    Canvas c = blank_canvas(40);
    std::fill_n(c.textrow(30), 12, '#');
    c.sauce = record_with_comments(2);
    edit_canvas(c);
    const struct {
        const char* what;
        std::function<void(Canvas&)> change;
    } changes[] = {
        {"a letter", [](Canvas& k) { k.textrow(30)[0] = '*'; }},
        {"the title", [](Canvas& k) { k.sauce->set_title("Renamed"); }},
        {"the iCE flag", [](Canvas& k) { k.sauce->set_ice(false); }},
        {"a row more", [](Canvas& k) { k.resize(41); }},
        {"the record dropped", [](Canvas& k) { k.sauce.reset(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const Canvas loaded = c;
        const EmergencyOutcome before = keep_work();
        EXPECT_FALSE(before.saved);
        EXPECT_EQ(before.text, "the canvas is as it was loaded");
        change.change(c);
        EXPECT_EQ(kept(), canvas_image(c));
        c = loaded;
    }
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tap
