// Canvas mode's view: it follows the cursor, pages by 22 rows, jumps to the
// ends, grows at the bottom; the status line shows the canvas row and height.
#include "tests/app/canvas_fixture.h"

namespace tap::test {
namespace {

using CanvasView = CanvasLoop;

struct Move {
    const char* name;
    std::function<void(CanvasLoop&)> keys;
    int y, top;
};

TEST_F(CanvasView, TheViewFollowsTheCursor)
{
    const auto pgup = [](CanvasLoop& t) { t.keys.key(KeyName::pgup); };
    const auto pgdn = [](CanvasLoop& t) { t.keys.key(KeyName::pgdn); };
    const Move moves[] = {
        {"Down to the view's last row", [](CanvasLoop& t) { t.down(21); }, 21, 0},
        {"Down past it scrolls one row", [](CanvasLoop& t) { t.down(22); }, 22, 1},
        {"Up past the top scrolls back", [](CanvasLoop& t) { t.down(30); t.up(22); }, 8, 8},
        {"Up within the view does not scroll", [](CanvasLoop& t) { t.down(30); t.up(21); }, 9, 9},
        {"PgDn: cursor and view 22 down", pgdn, 22, 22},
        {"PgDn twice stops the view at the end", [&](CanvasLoop& t) { t.down(3); pgdn(t); pgdn(t); }, 47, 38},
        {"PgDn at the end goes to the last row", [&](CanvasLoop& t) { pgdn(t); pgdn(t); pgdn(t); }, 59, 38},
        {"PgUp: cursor and view 22 up", [&](CanvasLoop& t) { pgdn(t); pgdn(t); pgup(t); }, 22, 16},
        {"PgUp near the top goes to row 1", [&](CanvasLoop& t) { t.down(5); pgup(t); }, 0, 0},
        {"^C and ^R page like PgDn and PgUp", [](CanvasLoop& t) { t.keys.ctrl('c').ctrl('c').ctrl('r'); }, 22, 16},
        {"^Q C: the last canvas row", [](CanvasLoop& t) { t.quick('c'); }, 59, 38},
        {"^Q R: the first canvas row", [](CanvasLoop& t) { t.quick('C'); t.quick('r'); }, 0, 0},
        {"Home: row 1 of the canvas", [](CanvasLoop& t) { t.quick('c'); t.keys.key(KeyName::home); }, 0, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        SetUp();
        m.keys(*this);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(yp, m.y);
        EXPECT_EQ(toprow(), m.top) << page_dump();
        EXPECT_EQ(c.rows, 60);
    }
}

TEST_F(CanvasView, TheViewShowsTheCanvasRowsWithTheirColours)
{
    down(40);
    run();
    for (int s = 1; s <= 22; ++s) {
        const int r = 40 - 21 + s - 1;
        ASSERT_EQ(page_row(s), label(r)) << s;
        ASSERT_EQ(page_attr(7, s), attr(r, 6)) << s;
    }
}

TEST_F(CanvasView, DownOrEnterOnTheLastRowAddsABlankRow)
{
    labelled(25);
    quick('c');
    down(1);
    keys.enter();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(c.rows, 27);
    EXPECT_EQ(yp, 26);
    EXPECT_EQ(toprow(), 5);
    for (int r = 25; r < 27; ++r) {
        EXPECT_EQ(text(r), std::string(80, ' '));
        EXPECT_EQ(attr(r, 0), 7);
    }
    EXPECT_EQ(text(24), label(24));
}

TEST_F(CanvasView, DownOnTheLastRowOfAFullCanvasBeeps)
{
    labelled(canvas_max_rows);
    quick('c');
    down(1);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(c.rows, canvas_max_rows);
    EXPECT_EQ(yp, canvas_max_rows - 1);
}

TEST_F(CanvasView, UpOnTheFirstRowBeeps)
{
    up(1);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(yp, 0);
}

TEST_F(CanvasView, TypingGoesIntoTheCanvasRowUnderTheCursor)
{
    down(30);
    keys.type("Hi");
    run();
    EXPECT_EQ(text(30), "Hi" + label(30).substr(2));
    EXPECT_EQ(page_text(1, 22, 2), "Hi");  // row 30 is the view's last row
    EXPECT_EQ(text(29), label(29));
}

struct Status {
    int rows;
    int row;  // 0-based canvas row to go to
    const char* shown;
    const char* height;
};

TEST_F(CanvasView, StatusLineShowsTheCanvasRowAndHeight)
{
    const Status cases[] = {
        {60, 5, "Row:  6  Col:  4", "of 60  "},
        {1200, 998, "Row:999  Col:  4", "of 1200"},
        {1200, 999, "Row:1000 Col:  4", "of 1200"},
        {canvas_max_rows, canvas_max_rows - 1, "Row:9999 Col:  4", "of 9999"},
    };
    for (const Status& k : cases) {
        SCOPED_TRACE(k.shown);
        SetUp();
        labelled(k.rows);
        quick('c');
        up(k.rows - 1 - k.row);
        right(3);
        std::string row24;
        keys.before_read = [&](int) { row24 = page_row(24); };
        run();
        EXPECT_EQ(row24.substr(0, 16), k.shown);
        EXPECT_EQ(row24.substr(42, 7), k.height);
        EXPECT_EQ(row24.substr(23, 5), "     ");
        EXPECT_EQ(row24.substr(29, 11), " OVERWRITE ");
        EXPECT_EQ(row24.substr(67, 11), "<synch OFF>");
    }
}

TEST_F(CanvasView, ACutShortLoadIsSaidUntilTheFirstKey)
{
    source.rows = canvas_max_rows + 1;
    source.rows_dropped = true;
    std::vector<std::string> notes;
    keys.before_read = [&](int) { notes.push_back(page_text(51, 24, 16)); };
    keys.type("ab");
    down(1);
    run();
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes[0], "cut at 9999 rows");
    EXPECT_EQ(notes[1], std::string(16, ' '));  // gone with the first key, a typed letter
    EXPECT_EQ(notes[3], std::string(16, ' '));  // and not back on the next pass
    EXPECT_EQ(page_attr(51, 24), page_attr(1, 24));  // in the status line's colours
    EXPECT_EQ(text(0).substr(0, 2), "ab");
}

// A canvas shorter than the view: the screen rows past its end are shaded
// in dark grey, the first labelled, and a row added at its end takes one of
// them in.
TEST_F(CanvasView, RowsPastAShortCanvasShowAsOutsideIt)
{
    labelled(5);
    std::vector<std::string> firsts, lasts;
    std::vector<unsigned char> shades;
    keys.before_read = [&](int) {
        firsts.push_back(page_text(1, 6, 80));
        lasts.push_back(page_text(1, 7, 80));
        shades.push_back(page_attr(1, 7));
    };
    down(5);  // four moves down, then a new sixth row
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(c.rows, 6);
    const std::string shade(80, static_cast<char>(0xB0));
    const std::string label_row = std::string(32, static_cast<char>(0xB0)) + " end of canvas " + std::string(33, static_cast<char>(0xB0));
    ASSERT_GE(firsts.size(), 6u);
    EXPECT_EQ(firsts[0], label_row);
    EXPECT_EQ(lasts[0], shade);
    EXPECT_EQ(shades[0], 0x08);
    EXPECT_EQ(page_text(1, 5, 5), "R0004");
    // The sixth row is a canvas row now, and the label one row lower.
    EXPECT_EQ(firsts[5], std::string(80, ' '));
    EXPECT_EQ(lasts[5], label_row);
    for (int row = 8; row <= 22; ++row)
        EXPECT_EQ(page_text(1, row, 80), shade) << row;
}

TEST_F(CanvasView, MappedColoursAreSaidUntilTheFirstKey)
{
    source.mapped_colours = 1234;
    std::vector<std::string> notes;
    keys.before_read = [&](int) { notes.push_back(page_text(51, 24, 17)); };
    keys.type("ab");
    run();
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes[0], "1234 mapped      ");  // "1234 colours mapped" would run into the synch tag
    EXPECT_EQ(notes[1], std::string(17, ' '));
    EXPECT_EQ(notes[2], std::string(17, ' '));
}

}  // namespace
}  // namespace tap::test
