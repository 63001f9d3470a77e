#include "ioedc/paneltext.h"

#include <gtest/gtest.h>

#include <string>

namespace tap {
namespace {

unsigned char at(const PanelText& p, size_t row, size_t k) { return static_cast<unsigned char>(p.rows[row][k]); }

// The panel texts are bytes of the PC character set: each frame row of the
// right width, drawn with the double-line characters, and nothing that failed
// to convert (no NUL, no 0xFF outside the code table).
TEST(PanelText, FramesAndWidths)
{
    struct Case {
        const char* name;
        const PanelText& panel;
        int top;
        size_t rows;
        size_t width;
    };
    const Case cases[] = {
        {"box set", boxset_panel(), 2, 17, 36},
        {"special character", specchar_panel(), 1, 16, 36},
        {"colour", color_panel(), 1, 14, 36},
        {"help", help_panel(), 1, 23, 71},  // and the prompt below the frame
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.panel.column, 5) << c.name;
        EXPECT_EQ(c.panel.top, c.top) << c.name;
        ASSERT_GE(c.panel.rows.size(), c.rows) << c.name;
        for (size_t r = 0; r < c.rows; ++r) {
            const std::string& row = c.panel.rows[r];
            ASSERT_EQ(row.size(), c.width) << c.name << " row " << r;
            const bool first = r == 0;
            const bool last = r == c.rows - 1;
            EXPECT_EQ(at(c.panel, r, 0), first ? 0xC9 : last ? 0xC8 : 0xBA) << c.name << " row " << r;
            EXPECT_EQ(at(c.panel, r, c.width - 1), first ? 0xBB : last ? 0xBC : 0xBA) << c.name << " row " << r;
            if (first || last) {
                for (size_t k = 1; k + 1 < c.width; ++k)
                    EXPECT_EQ(at(c.panel, r, k), 0xCD) << c.name << " row " << r;
            }
            const bool code_table = &c.panel == &specchar_panel() && r >= 4 && r <= 13;
            for (size_t k = 0; k < row.size(); ++k) {
                EXPECT_NE(row[k], '\0') << c.name << " row " << r;
                if (!code_table) {
                    EXPECT_NE(at(c.panel, r, k), 0xFF) << c.name << " row " << r << " col " << k;
                }
            }
        }
    }
    ASSERT_EQ(help_panel().rows.size(), 24u);
    EXPECT_EQ(help_panel().rows[23], "Press any key to continue editing...");
}

// The staircase of sample boxes on the box-set panel: one corner of each set
// where its box begins, one row above its label.
TEST(PanelText, BoxSetSamplesUseEachSetsCharacters)
{
    const PanelText& p = boxset_panel();
    struct Sample {
        size_t row, k;
        unsigned char byte;
    };
    const Sample samples[] = {
        {3, 16, 0xDA}, {3, 20, 0xBF},            // single
        {4, 17, 0xC9}, {5, 18, 0xD5}, {6, 19, 0xD6},
        {7, 20, '+'},  {8, 21, 0xB0}, {9, 22, 0xB1},
        {10, 23, 0xB2}, {11, 24, 0xDB}, {12, 24, 0xDB},
        {4, 16, 0xB3}, {5, 16, 0xC0}, {8, 19, 0xD3}, {8, 20, '|'},
    };
    for (const auto& s : samples)
        EXPECT_EQ(at(p, s.row, s.k), s.byte) << "row " << s.row << " k " << s.k;
    EXPECT_EQ(p.rows[14].substr(1, 18), "  Selection (a-i)?");
}

}  // namespace
}  // namespace tap
