#pragma once
// The terminal's answer to a cursor position request (ESC [ 6 n): ESC [ row
// ; column R, counted from 1. It comes in with the keys and is taken out of
// them before they are decoded.
#include <cstddef>
#include <optional>
#include <string>

namespace tap {

struct CursorReport {
    int row, col;  // from 1
    bool operator==(const CursorReport&) const = default;
};

// Takes the first whole report out of bytes, leaving the rest in order.
std::optional<CursorReport> take_cursor_report(std::string& bytes);

// The length of what ends bytes and may be the start of a report cut short
// by the read (ESC [ and a digit at least), or 0.
size_t cursor_report_start(const std::string& bytes);

}  // namespace tap
