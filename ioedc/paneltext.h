#pragma once
// The texts of the pickers and the help panel, as CP437 bytes: each panel is
// a run of rows written one under the other from one column.
#include <string>
#include <vector>

namespace tap {

struct PanelText {
    int column;                     // screen column of every row's first character
    int top;                        // screen row of rows[0]
    std::vector<std::string> rows;  // CP437 bytes, no NUL inside
};

const PanelText& boxset_panel();    // rows 2-18
const PanelText& specchar_panel();  // rows 1-16, the code table on rows 5-14
const PanelText& color_panel();     // rows 1-14, the grid drawn over rows 5-12
const PanelText& help_panel();      // rows 1-24, the prompt on row 24
const PanelText& canvas_first_help_panel();  // canvas mode's first help page, rows 1-24
const PanelText& canvas_help_panel();  // canvas mode's second help page, rows 1-24
const PanelText& canvas_drawing_help_panel();  // its third: colour, glyph sets, undo, rows 1-24
const PanelText& canvas_tools_help_panel();  // its fourth: blocks, the mouse, the brush, rows 1-24
const PanelText& sauce_panel();     // rows 8-16: the fields at column 21 of rows 11-13

// The codes the special-character table shows on its rows 5-14, sixteen per row.
int specchar_group_start(int row_index);  // row_index 0-9: 0x00, 0x10, 0x80 ... 0xF0

}  // namespace tap
