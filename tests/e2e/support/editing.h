#pragma once
// The editing screen as a user finds it: waits and look-ups that the
// end-to-end tests share. A wait that fails names the caller's line.
#include <source_location>
#include <string_view>

#include "tests/e2e/support/session.h"

namespace tap::e2e {

// The row of the screen that shows text, or 0.
int row_showing(const Session& s, std::string_view text);
// Row 25 shows the function-key bar, or canvas mode's glyph bar in its place.
bool shows_key_row(const Session& s);

// Waits for the editing screen: the status line and the function key row.
void wait_editing(Session& s, std::source_location where = std::source_location::current());
// The same, and the terminal on its alternate screen.
void wait_editing_on_altscreen(Session& s, std::source_location where = std::source_location::current());

// Answers the input file prompt with Enter and waits for the empty editing
// screen with the cursor at the top left.
void start_empty(Session& s, std::source_location where = std::source_location::current());

// The question after a blank name at the output-name prompt when the work
// was changed.
inline constexpr std::string_view kLeaveQuestion = "Leave without saving (Y/N)?";

// Waits for that question on row 25 and answers Y.
void confirm_leave_unsaved(Session& s, std::source_location where = std::source_location::current());

// Waits for the cursor at row, col and the status line saying that column.
void wait_cursor_at(Session& s, int row, int col,
                    std::source_location where = std::source_location::current());

}  // namespace tap::e2e
