// The pickers and the help panel through a real terminal, read back by
// libvterm: every row of text where it stands, in blue on light grey.
#include <string>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/editing_test.h"
#include "tests/e2e/support/session.h"
#include "tests/support/panel_lines.h"

namespace tap::e2e {
namespace {

using test::PanelLines;

// Panel text is kept as code points, so an index into a row is a column offset; only the finished
// string becomes UTF-8, the form the session's text is compared in.
std::string utf8(const std::u32string& text)
{
    std::string out;
    for (const char32_t glyph : text)
        append_utf8(out, glyph);
    return out;
}

// The text of a picker's entry field, standing over its panel row.
struct Field {
    // Screen rows count from 1, so the default 0 matches no panel row and a default Field overlays
    // nothing.
    int row = 0;
    int col = 0;
    std::u32string text;
};

// The field's text replaces as many glyphs as it has, so the row keeps its width as long as the
// text fits inside it. field.col is a screen column and must not lie left of lines.column: the
// negative offset would turn into a huge index and replace would throw.
std::string row_wanted(const PanelLines& lines, size_t r, const Field& field)
{
    std::u32string want = lines.rows[r];
    if (lines.top + static_cast<int>(r) == field.row)
        want.replace(static_cast<size_t>(field.col - lines.column), field.text.size(), field.text);
    return utf8(want);
}

// Compares text only and stops at the first difference, which suits a condition polled while the
// panel is still being drawn. Colours are left to expect_panel.
bool shows_panel(const Session& s, const PanelLines& lines, const Field& field = {})
{
    for (size_t r = 0; r < lines.rows.size(); ++r)
        if (!s.shows(lines.top + static_cast<int>(r), lines.column, row_wanted(lines, r, field)))
            return false;
    return true;
}

// Meant to run once a wait on shows_panel has succeeded. EXPECT keeps going after a mismatch, so
// one run reports every wrong row and cell.
void expect_panel(const Session& s, const PanelLines& lines, const Field& field = {})
{
    for (size_t r = 0; r < lines.rows.size(); ++r) {
        const int row = lines.top + static_cast<int>(r);
        const int width = static_cast<int>(lines.rows[r].size());
        EXPECT_EQ(s.text(row, lines.column, width), row_wanted(lines, r, field)) << "row " << row;
        // Blanks are checked too, since a wrong background shows there although the text matches.
        for (int col = lines.column; col < lines.column + width; ++col) {
            EXPECT_EQ(s.fg(row, col), 1) << "row " << row << ", column " << col;
            EXPECT_EQ(s.bg(row, col), 7) << "row " << row << ", column " << col;
        }
    }
}

class Panels : public EditingTest {};

TEST_F(Panels, BoxSetPicker)
{
    Session& s = start_editing();
    s.fkey(6);
    s.wait_for([&] { return s.cursor() == Cursor{16, 26} && shows_panel(s, test::boxset_lines()); }, "the box-set picker");
    expect_panel(s, test::boxset_lines());
    s.type("b");
    s.wait_for([&] { return !s.shows(3, 5, "\u2551  Box"); }, "the box-set picker closing");
}

TEST_F(Panels, SpecialCharacterPickerAroundItsTable)
{
    Session& s = start_editing();
    s.fkey(2);
    // The entry field opens holding 00, which the panel's own rows lack; it is laid over the tail
    // alone.
    const Field field{15, 26, U"00"};
    s.wait_for([&] {
        return s.cursor() == Cursor{15, 26} && shows_panel(s, test::specchar_head())
               && shows_panel(s, test::specchar_tail(), field);
    }, "the special-character picker");
    expect_panel(s, test::specchar_head());
    expect_panel(s, test::specchar_tail(), field);
    s.key(VTERM_KEY_ESCAPE);
    s.wait_for([&] { return !s.shows(2, 5, "\u2551  Special"); }, "the special-character picker closing");
}

TEST_F(Panels, ColourPickerAroundItsGrid)
{
    Session& s = start_editing();
    s.fkey(5);
    // Rows 5-12 hold the colour grid, which ColourPickerShowsEachAttributeInItsColours reads.
    const PanelLines& frame = test::color_lines();
    const PanelLines head{frame.column, frame.top, {frame.rows.begin(), frame.rows.begin() + 4}};
    // top moves by the same 12 as the rows, because row_wanted works out screen rows from it: with
    // the frame at row 1, the tail starts at row 13, where the field stands.
    const PanelLines tail{frame.column, frame.top + 12, {frame.rows.begin() + 12, frame.rows.end()}};
    const Field field{13, 26, U"07"};
    s.wait_for([&] { return s.cursor() == Cursor{13, 26} && shows_panel(s, head) && shows_panel(s, tail, field); },
               "the colour picker");
    expect_panel(s, head);
    expect_panel(s, tail, field);
    s.key(VTERM_KEY_ESCAPE);
    s.wait_for([&] { return !s.shows(2, 5, "\u2551  Color"); }, "the colour picker closing");
}

TEST_F(Panels, HelpPanel)
{
    Session& s = start_editing();
    s.fkey(1);
    s.wait_for([&] { return shows_panel(s, test::help_lines()); }, "the help panel");
    expect_panel(s, test::help_lines());
    s.type("q");
    s.wait_for([&] { return !s.shows(24, 5, "Press any key"); }, "the help panel closing");
}

}  // namespace
}  // namespace tap::e2e
