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
// by the read (from ESC on), or 0.
size_t cursor_report_start(const std::string& bytes);

// Takes the report out of the keys read by read: the start of one cut short
// by a read is held and joined with the next read. ESC or ESC [ held alone
// may be keys (Esc, Alt+[): they go on to the keys when nothing follows
// within the escape delay.
class CursorReportReader {
public:
    // Takes the report out of bytes, keeping a cut one's start back.
    std::optional<CursorReport> take(std::string& bytes);
    // Whether what is held may be keys, to be released after the delay.
    bool holds_keys() const { return !held_.empty() && held_.size() <= 2; }
    // Those bytes, for the keys; nothing when what is held is no key.
    std::string release();

private:
    std::string held_;
};

}  // namespace tap
