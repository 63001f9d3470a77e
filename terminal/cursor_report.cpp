/*
 * Picks cursor reports out of the raw key bytes, even when a read splits one.
 * CursorReportReader::take puts the tail held from the last read before the new bytes and looks
 * for a whole report; only when there is none does it hold back a possible start. release then
 * hands a short tail over as keys.
 */
#include "terminal/cursor_report.h"

namespace tap {

namespace {

// Digits from `at` on, as a number from 1 to 9999; -1 where there are none
// or too many. at ends after them.
int number(const std::string& s, size_t& at)
{
    const size_t from = at;
    int n = 0;
    // Stops after a fifth digit: enough to refuse 12345, and n cannot overflow.
    while (at < s.size() && at - from < 5 && s[at] >= '0' && s[at] <= '9')
        n = n * 10 + (s[at++] - '0');
    return at == from || at - from > 4 || n == 0 ? -1 : n;
}

}  // namespace

std::optional<CursorReport> take_cursor_report(std::string& bytes)
{
    for (size_t start = bytes.find("\033["); start != std::string::npos; start = bytes.find("\033[", start + 1)) {
        size_t at = start + 2;
        const int row = number(bytes, at);
        if (row < 0 || at >= bytes.size() || bytes[at] != ';')
            continue;
        ++at;
        const int col = number(bytes, at);
        if (col < 0 || at >= bytes.size() || bytes[at] != 'R')
            continue;
        bytes.erase(start, at + 1 - start);
        return CursorReport{row, col};
    }
    return std::nullopt;
}

size_t cursor_report_start(const std::string& bytes)
{
    if (!bytes.empty() && bytes.back() == '\033')
        return 1;
    const size_t start = bytes.rfind("\033[");
    if (start == std::string::npos)
        return 0;
    bool semicolon = false;
    // A byte that cannot continue a report makes the tail plain keys: ESC [ 1 2 ; gives 5, ESC [ A
    // gives 0.
    for (size_t at = start + 2; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == ';' && !semicolon && at > start + 2 && bytes[at - 1] != ';')
            semicolon = true;
        else if (c < '0' || c > '9' || at - start > 12)
            return 0;
    }
    return bytes.size() - start;
}

std::optional<CursorReport> CursorReportReader::take(std::string& bytes)
{
    bytes.insert(0, held_);
    held_.clear();
    const std::optional<CursorReport> report = take_cursor_report(bytes);
    if (!report) {
        held_ = bytes.substr(bytes.size() - cursor_report_start(bytes));
        bytes.resize(bytes.size() - held_.size());
    }
    return report;
}

std::string CursorReportReader::release()
{
    std::string keys;
    // A longer tail, such as ESC [ 1, stays held for the next take.
    if (holds_keys())
        keys.swap(held_);
    return keys;
}

}  // namespace tap
