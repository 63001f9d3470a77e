// Canvas mode takes the whole window: as many canvas rows as the screen has
// above the blank, status and key rows, as many columns as it has (a wider
// canvas scrolls sideways with the cursor), PgUp/PgDn by the view's height,
// and a resize keeps the cursor in view.
#include "tests/app/canvas_fixture.h"

#include "app/funkeyhelp.h"
#include "platform/console.h"

namespace tap::test {
namespace {

class CanvasWindow : public CanvasLoop {
public:
    // The page as the editor showed it when it read the End that the script
    // ends with (End then clears the status line).
    vscreen shown;

    int run_to_end()
    {
        keys.before_read = [this](int) {
            if (keys.keys_left() == 1)
                shown = videopage();
        };
        return run();
    }
    std::string shown_text(int x, int y, int n) const
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<char>(shown[shown.offset(x + i, y)]));
        return out;
    }
    unsigned char shown_attr(int x, int y) const { return shown[shown.offset(x, y) + 1]; }
    // The canvas row shown on screen row y, from its label; -1 for none.
    int row_on(int y) const
    {
        const std::string r = shown_text(1, y, 5);
        return r[0] == 'R' ? std::stoi(r.substr(1)) : -1;
    }

    // Every row of a canvas of width cells: its label, then letters, and in
    // column k the letter 'a' + k % 26 from column 5 on.
    void labelled_wide(int rows, int width)
    {
        c = blank_document(rows, width);
        for (int r = 0; r < rows; ++r) {
            std::string t = label(r).substr(0, 5);
            for (int col = 5; col < width; ++col)
                t.push_back(static_cast<char>('a' + col % 26));
            t.copy(c.textrow(r), t.size());
            for (int col = 0; col < width; ++col)
                c.attrrow(r)[col] = static_cast<char>(r % 200 + 1);
        }
    }
};

TEST_F(CanvasWindow, TheViewTakesEveryRowAboveTheBlankStatusAndKeyRows)
{
    const struct {
        Geometry screen;
        int view;
    } cases[] = {
        {{}, 22},
        {{.rows = 40, .cols = 80}, 37},
        {{.rows = 30, .cols = 100}, 27},
        {{.rows = 20, .cols = 70}, 22},  // smaller than 80 x 25: the page stays 80 x 25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.cols) + " x " + std::to_string(c.screen.rows));
        SetUp();
        labelled(200);
        con::clrscr();  // as start-up leaves the screen
        funkey_help();
        keys.screen_size = c.screen;
        keys.key(KeyName::pgdn);
        EXPECT_EQ(run_to_end(), 0);
        const int rows = std::max(c.screen.rows, page_rows);
        EXPECT_EQ(shown.geometry(), (Geometry{.rows = rows, .cols = std::max(c.screen.cols, page_cols)}));
        EXPECT_EQ(yp, c.view) << "PgDn moves by the view's height";
        EXPECT_EQ(row_on(1), c.view) << "and so does the view";
        EXPECT_EQ(row_on(c.view), 2 * c.view - 1) << "the view's last row";
        EXPECT_EQ(row_on(c.view + 1), -1);
        EXPECT_EQ(shown_text(1, rows - 2, 80), std::string(80, ' ')) << "the row between the view and the status line";
        EXPECT_EQ(shown_text(1, rows - 1, 16), "Row: " + std::to_string(c.view + 1) + "  Col:  1");
        EXPECT_EQ(shown_text(1, rows, 5), "Set 1");
        EXPECT_EQ(std::get<1>(keys.presented), 1) << "the cursor on the view's first row";
    }
}

TEST_F(CanvasWindow, PgUpAndPgDnMoveByTheViewsHeight)
{
    keys.screen_size = {.rows = 40, .cols = 80};
    labelled(200);
    keys.key(KeyName::pgdn).key(KeyName::pgdn).key(KeyName::pgup);
    down(3);
    keys.key(KeyName::pgup);
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(yp, 3);
    EXPECT_EQ(row_on(1), 0);
}

TEST_F(CanvasWindow, AResizeKeepsTheCursorInViewAndShowsEverythingAgain)
{
    keys.screen_size = {.rows = 40, .cols = 80};
    down(35);
    keys.resize({});  // the cursor's row, 35, is below the 22 rows now in view
    keys.key(KeyName::right);
    keys.resize({.rows = 50, .cols = 120});
    vscreen at_25;
    int cursor_at_25 = -1;
    keys.before_read = [&](int) {
        if (keys.keys_left() == 3) {  // about to read the Right, on the 25-row page
            at_25 = videopage();
            cursor_at_25 = std::get<1>(keys.presented);
        }
    };
    keys.key(KeyName::end);
    editcanvas(c, &xp, &yp, source);
    shown = at_25;
    EXPECT_EQ(shown.geometry(), Geometry{});
    EXPECT_EQ(row_on(1), 14) << "the cursor's row at the view's foot";
    EXPECT_EQ(cursor_at_25, 22);
    EXPECT_EQ(shown_text(1, 24, 4), "Row:");
    EXPECT_EQ(shown_text(1, 25, 5), "Set 1");

    shown = videopage();
    EXPECT_EQ(shown.geometry(), (Geometry{.rows = 50, .cols = 120}));
    EXPECT_EQ(row_on(1), 13) << "47 rows from row 13 show the canvas's last rows";
    EXPECT_EQ(row_on(47), 59);
    EXPECT_EQ(shown_text(1, 50, 5), "Set 1");
    EXPECT_EQ(std::get<1>(keys.presented), 35 - 13 + 1);
    EXPECT_EQ(shown_text(81, 1, 2), "\xB0\xB0") << "columns right of the canvas are shown outside it";
    EXPECT_EQ(shown_attr(120, 47), 0x08);
    EXPECT_EQ(yp, 35);
    EXPECT_EQ(xp, 1);
}

// A panel reads its keys past a resize: the key after it closes it, and the
// loop takes the new size when it goes on.
TEST_F(CanvasWindow, AResizeUnderAPanelIsTakenWhenTheLoopGoesOn)
{
    keys.fkey(1).resize({.rows = 40, .cols = 80}).key(' ').key(' ').key(' ').key(' ');  // its four pages
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(shown.geometry(), (Geometry{.rows = 40, .cols = 80}));
    EXPECT_EQ(row_on(37), 36);
    EXPECT_EQ(shown_text(1, 40, 5), "Set 1");
}

TEST_F(CanvasWindow, ACanvasWiderThanTheScreenScrollsSidewaysWithTheCursor)
{
    labelled_wide(60, 160);
    right(100);       // past column 80: the view moves by half its width
    keys.type("Z");   // column 101
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(xp, 101);
    EXPECT_EQ(ch(0, 100), 'Z');
    EXPECT_EQ(shown_text(1, 1, 80), text(0).substr(40, 80)) << "columns 41-120 in view";
    EXPECT_EQ(shown_text(61, 1, 1), "Z");
    EXPECT_EQ(shown_attr(61, 2), attr(1, 100)) << "colours scroll with the glyphs";
    EXPECT_EQ(shown_text(51, 24, 3), "\x11" "41") << "the status line shows the first column in view";
    EXPECT_EQ(shown_text(14, 24, 3), "102");
    EXPECT_EQ(std::get<0>(keys.presented), 62);
}

TEST_F(CanvasWindow, TheViewComesBackLeftWithTheCursor)
{
    const struct {
        const char* name;
        std::function<void(CanvasWindow&)> keys;
        int x, first;  // the cursor's column and the first in view, from 0
    } cases[] = {
        {"the last column in view", [](CanvasWindow& t) { t.right(79); }, 79, 0},
        {"one further", [](CanvasWindow& t) { t.right(80); }, 80, 40},
        {"the end of the row", [](CanvasWindow& t) { t.right(159); }, 159, 80},
        {"Home", [](CanvasWindow& t) { t.right(150); t.keys.key(KeyName::home); }, 0, 0},
        {"Left past the view's first column", [](CanvasWindow& t) {
             t.right(120);
             for (int i = 0; i < 81; ++i)
                 t.keys.key(KeyName::left);
         }, 39, 39},
        {"Enter: the next row's first column", [](CanvasWindow& t) { t.right(100); t.keys.enter(); }, 0, 0},
        {"Down keeps the column", [](CanvasWindow& t) { t.right(100); t.down(1); }, 100, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        labelled_wide(60, 160);
        c.keys(*this);
        EXPECT_EQ(run_to_end(), 0);
        EXPECT_EQ(xp, c.x);
        const int y = yp + 1;  // the view's top is row 0
        EXPECT_EQ(shown_text(1, y, 80), text(yp).substr(static_cast<size_t>(c.first), 80));
        EXPECT_EQ(std::get<0>(keys.presented), c.x - c.first + 1);
        EXPECT_EQ(shown_text(51, 24, 1), c.first > 0 ? "\x11" : " ");
    }
}

TEST_F(CanvasWindow, TheLastColumnOfAWideCanvasIsTheRowsEnd)
{
    labelled_wide(60, 160);
    right(160);  // the 160th beeps at the row's end
    EXPECT_EQ(run_to_end(), 1);
    EXPECT_EQ(xp, 159);
}

// The mouse counts from the first column in view: a click on a view
// scrolled sideways puts the cursor on the cell it shows there, and a drag
// draws there.
TEST_F(CanvasWindow, TheMouseMeetsTheCellsOfAViewScrolledSideways)
{
    labelled_wide(60, 160);
    right(80);  // columns 41-120 in view
    const auto at = [](MouseAction a, int x, int y) {
        return Key::mouse_event({.button = MouseButton::left, .action = a, .x = x, .y = y});
    };
    keys.key(at(MouseAction::press, 10, 3)).key(at(MouseAction::release, 10, 3));
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(xp, 49);
    EXPECT_EQ(yp, 2);
    EXPECT_EQ(std::get<0>(keys.presented), 10);

    SetUp();
    labelled_wide(60, 160);
    right(80);
    keys.fkey(2).type("DB");  // a drag draws ^L's glyph: the full block
    keys.key(at(MouseAction::press, 5, 4)).key(at(MouseAction::drag, 7, 4)).key(at(MouseAction::release, 7, 4));
    run_to_end();
    for (int col = 44; col <= 46; ++col)
        EXPECT_EQ(static_cast<unsigned char>(ch(3, col)), 0xDB) << "column " << col + 1;
    EXPECT_NE(static_cast<unsigned char>(ch(3, 4)), 0xDB) << "not the column the screen's 5 is without the scroll";
}

}  // namespace
}  // namespace tap::test
