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

}  // namespace
}  // namespace tap
