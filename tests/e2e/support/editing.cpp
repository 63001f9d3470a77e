/*
 * Builds the shared waits by handing the session a condition on the visible screen, together with
 * the deadline and the caller's source location. The helpers that answer a prompt first wait for
 * its text and then send the key.
 */
#include "tests/e2e/support/editing.h"

#include <array>
#include <cstdio>
#include <string>

namespace tap::e2e {

namespace {

// The column as the status line shows it, right-aligned in three places.
std::string column_shown(int col)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%3d", col);
    return text.data();
}

}  // namespace

int row_showing(const Session& s, std::string_view text)
{
    // The topmost match wins. Rows count from 1, which leaves 0 free to mean not found.
    for (int row = 1; row <= s.rows(); ++row)
        if (s.row_text(row).find(text) != std::string::npos)
            return row;
    return 0;
}

bool shows_key_row(const Session& s) { return s.shows(25, 73, "0VrLin") || s.shows(25, 66, "Alt-, Alt-. set"); }

void wait_editing(Session& s, std::source_location where)
{
    s.wait_for([&] { return s.shows(24, 1, "Row:") && shows_key_row(s); }, "the editing screen", kDeadline, where);
}

void wait_editing_on_altscreen(Session& s, std::source_location where)
{
    s.wait_for([&] { return s.shows(24, 1, "Row:") && shows_key_row(s) && s.altscreen(); }, "the editing screen",
               kDeadline, where);
}

void start_empty(Session& s, std::source_location where)
{
    s.wait_for_text(3, 1, "Input file (CR for none)? ", kDeadline, where);
    s.key(VTERM_KEY_ENTER);
    s.wait_for([&] { return shows_key_row(s) && s.cursor() == Cursor{1, 1}; }, "the editing screen", kDeadline,
               where);
}

void confirm_leave_unsaved(Session& s, std::source_location where)
{
    // Y is sent only once the question is up, so it cannot arrive ahead of it.
    s.wait_for_text(25, 1, kLeaveQuestion, kDeadline, where);
    s.type("Y");
}

void wait_cursor_at(Session& s, int row, int col, std::source_location where)
{
    // "Row:%3d  Col:" takes 13 characters, so the column number starts in column 14. Requiring
    // both means that the status line has caught up with the cursor.
    s.wait_for([&] { return s.cursor() == Cursor{row, col} && s.shows(24, 14, column_shown(col)); },
               "the cursor at row " + std::to_string(row) + ", column " + std::to_string(col), kDeadline, where);
}

}  // namespace tap::e2e
