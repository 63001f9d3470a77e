/*
 * Shows how far a load has got, on the bottom row. The reading loop calls LoadProgress::at after
 * its reads, and a line is drawn only once the load has run long enough and the percentage has
 * changed.
 */
#include "ansifile/loadprogress.h"

#include "platform/console.h"
#include "platform/printable.h"
#include "platform/textpage.h"

namespace tap {

namespace {

constexpr int line_row = page_rows;          // the bottom row, where the function-key bar goes
constexpr unsigned char line_attr = 0x0E;    // yellow on black, as start-up writes

int percent_of(std::size_t done, std::size_t total)
{
    // An empty file counts as done, which also avoids dividing by zero.
    return total == 0 ? 100 : static_cast<int>(std::min(done, total) * 100 / total);
}

}  // namespace

std::string progress_line(std::string_view name, std::size_t done, std::size_t total, std::size_t columns)
{
    const std::string tail = " ... " + std::to_string(percent_of(done, total)) + " %";
    const std::string head = "Loading ";
    std::string shown = printable_name(name);
    // For 79 columns and 45 %, head takes 8 and tail 9, leaving 62: a 70-byte name becomes "..."
    // and its last 59 bytes. The comparison keeps the unsigned subtraction from wrapping.
    const std::size_t room = columns > head.size() + tail.size() ? columns - head.size() - tail.size() : 0;
    if (shown.size() > room)
        shown = room > 3 ? "..." + shown.substr(shown.size() - (room - 3)) : std::string();
    return head + shown + tail;
}

LoadProgress::LoadProgress(std::string name, std::size_t total, Clock clock)
    : name_(std::move(name)), total_(total), clock_(clock), start_(clock())
{
}

void LoadProgress::at(std::size_t done)
{
    const int percent = percent_of(done, total_);
    if (percent == shown_ || clock_() - start_ < shown_after)
        return;
    // Set only when a line is drawn, so percentages passed during the quiet start do not count as
    // shown.
    shown_ = percent;
    // Column 80 stays free: the cursor goes behind the text.
    con::show_over(line_row, progress_line(name_, done, total_, page_cols - 1), line_attr);
}

}  // namespace tap
