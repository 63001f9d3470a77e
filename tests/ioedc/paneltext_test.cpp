// The panel texts read exactly as the user is meant to read them, row for row.
#include "ioedc/paneltext.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tests/ioedc/panelcheck.h"

namespace tap {
namespace {

TEST(PanelText, EachPanelReadsAsWritten)
{
    struct Case {
        const char* name;
        const PanelText& panel;
        const test::Panel& text;
    };
    const Case cases[] = {
        {"box set", boxset_panel(), test::boxset_text()},
        {"special character", specchar_panel(), test::specchar_text()},
        {"colour", color_panel(), test::color_text()},
        {"help", help_panel(), test::help_text()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.panel.column, c.text.column) << c.name;
        EXPECT_EQ(c.panel.top, c.text.top) << c.name;
        ASSERT_EQ(c.panel.rows.size(), c.text.rows.size()) << c.name;
        for (size_t r = 0; r < c.text.rows.size(); ++r)
            EXPECT_EQ(c.panel.rows[r], c.text.rows[r]) << c.name << " row " << r << "\n got: " << cp437_to_utf8(c.panel.rows[r])
                                                        << "\nwant: " << cp437_to_utf8(c.text.rows[r]);
    }
}


// Canvas mode's first help page is the help page with the rows whose keys do
// something else on a canvas saying what they do there; every other row, and
// the default mode's page, as they are.
TEST(PanelText, CanvasFirstHelpPageChangesOnlyTheCanvasRows)
{
    struct Row {
        size_t index;
        const char* text;
    };
    const Row changed[] = {
        {10, "║            |                PgUp, ^r - move up a view               ║"},
        {11, "║ or use     v                PgDn, ^c - move down a view             ║"},
        {17, "║                             ^z - blank the entire canvas            ║"},
        {23, "Press any key for the canvas mode keys..."},
    };
    const PanelText& page = canvas_first_help_panel();
    const PanelText& help = help_panel();
    EXPECT_EQ(page.column, help.column);
    EXPECT_EQ(page.top, help.top);
    ASSERT_EQ(page.rows.size(), help.rows.size());
    for (size_t r = 0; r < help.rows.size(); ++r) {
        const Row* c = nullptr;
        for (const auto& row : changed)
            if (row.index == r)
                c = &row;
        if (c == nullptr) {
            EXPECT_EQ(page.rows[r], help.rows[r]) << "row " << r;
            continue;
        }
        EXPECT_EQ(cp437_to_utf8(page.rows[r]), c->text) << "row " << r;
        if (r + 1 < help.rows.size()) {  // inside the frame: the same width
            EXPECT_EQ(page.rows[r].size(), help.rows[r].size()) << "row " << r;
        }
    }
}

// Canvas mode's later help pages: the help page's frame on every row, and
// the prompt under it.
TEST(PanelText, CanvasHelpPagesKeepTheFrame)
{
    const PanelText& help = help_panel();
    for (const PanelText* page : {&canvas_help_panel(), &canvas_drawing_help_panel(), &canvas_tools_help_panel()}) {
        SCOPED_TRACE(cp437_to_utf8(page->rows[1]));
        EXPECT_EQ(page->column, help.column);
        EXPECT_EQ(page->top, help.top);
        ASSERT_EQ(page->rows.size(), help.rows.size());
        EXPECT_EQ(page->rows.front(), help.rows.front());
        EXPECT_EQ(page->rows[22], help.rows[22]);
        for (size_t r = 1; r < 22; ++r) {
            EXPECT_EQ(page->rows[r].size(), help.rows[r].size()) << "row " << r;
            EXPECT_EQ(page->rows[r].front(), help.rows[r].front()) << "row " << r;
            EXPECT_EQ(page->rows[r].back(), help.rows[r].back()) << "row " << r;
        }
        EXPECT_TRUE(page->rows[23].starts_with("Press any key ")) << cp437_to_utf8(page->rows[23]);
    }
}

}  // namespace
}  // namespace tap
