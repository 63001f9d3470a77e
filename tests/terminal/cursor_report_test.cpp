// The terminal's cursor report taken out of the bytes that came with the keys.
#include "terminal/cursor_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tap {
namespace {

// take_cursor_report changes the string it is given, so each case checks both the position
// returned and the bytes left. Without a valid report the bytes must come back unchanged; with two
// reports the second stays in place.
TEST(CursorReport, TheFirstWholeReportIsTakenOutOfTheKeys)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<CursorReport> report;
        std::string left;
    };
    const Case cases[] = {
        {"alone", "\033[2;1R", CursorReport{2, 1}, ""},
        {"between typed keys", "ab\033[24;80Rc", CursorReport{24, 80}, "abc"},
        {"after a key sequence", "\033[A\033[12;5R\033OP", CursorReport{12, 5}, "\033[A\033OP"},
        {"two: the first", "\033[1;1R\033[3;3R", CursorReport{1, 1}, "\033[3;3R"},
        {"a cursor key is no report", "\033[1;5A", std::nullopt, "\033[1;5A"},
        {"cut short", "\033[12;5", std::nullopt, "\033[12;5"},
        {"no column", "\033[12R", std::nullopt, "\033[12R"},
        {"zero is no position", "\033[0;4R", std::nullopt, "\033[0;4R"},
        {"too many digits", "\033[123456;1R", std::nullopt, "\033[123456;1R"},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        EXPECT_EQ(take_cursor_report(bytes), c.report) << c.name;
        EXPECT_EQ(bytes, c.left) << c.name;
    }
}

TEST(CursorReport, AReportCutShortByTheReadIsKeptForTheNext)
{
    struct Case {
        std::string bytes;
        size_t start;  // bytes at the end that may begin a report
    };
    // The count runs from the ESC to the end: in "ab\033[12" it is 4, for ESC, [, 1 and 2. It is 0
    // where more bytes could not make a report of the tail: already complete, a wrong byte, a
    // missing number, or too many digits.
    const Case cases[] = {
        {"ab\033[12", 4},  {"\033[12;", 5},  {"\033[12;4", 6}, {"x\033[1", 3},
        {"\033[", 2},      {"a\033", 1},     {"\033[A", 0},    {"\033[12;4R", 0},
        {"\033[;", 0},     {"\033[1;;", 0},  {"abc", 0},        {"\033[1234567890123", 0},
    };
    // The first byte is left out of the message, and substr(1) throws on an empty string, so a
    // case needs at least one byte.
    for (const Case& c : cases)
        EXPECT_EQ(cursor_report_start(c.bytes), c.start) << c.bytes.substr(1);
}

// Reads as they come, a "|" marking the escape delay running out with
// nothing more read: what the keys get of each, and the report.
TEST(CursorReport, TheReaderJoinsCutReportsAndLetsEscAloneGoOnToTheKeys)
{
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::string keys;
        std::optional<CursorReport> report;
    };
    // When the delay runs out, a lone ESC or ESC [ goes to the keys, as it may be Esc or Alt+[.
    // With digits already read it is still held: "\033[12" survives the "|" and ";3R" completes it
    // as 12, 3.
    const Case cases[] = {
        {"whole among keys", {"ab\033[1;1Rc"}, "abc", CursorReport{1, 1}},
        {"cut after ESC", {"ab\033", "[1;1Rc"}, "abc", CursorReport{1, 1}},
        {"cut after ESC [", {"ab\033[", "1;1Rc"}, "abc", CursorReport{1, 1}},
        {"cut in its digits", {"\033[1", "2;", "3Rd"}, "d", CursorReport{12, 3}},
        {"cut in its digits, later", {"\033[12", "|", ";3R"}, "", CursorReport{12, 3}},
        {"Esc alone", {"\033", "|", "x"}, "\033x", std::nullopt},
        {"Alt+[ alone", {"\033[", "|"}, "\033[", std::nullopt},
        {"Esc then a key", {"\033", "OP"}, "\033OP", std::nullopt},
        {"a key, no report", {"\033[1", "5~"}, "\033[15~", std::nullopt},
    };
    for (const Case& c : cases) {
        // A new reader for each case, because it holds unfinished bytes between reads.
        CursorReportReader reader;
        std::string keys;
        std::optional<CursorReport> report;
        // A copy of each read, since take() alters it: what remains afterwards is what the keys
        // get.
        for (std::string bytes : c.reads) {
            if (bytes == "|") {
                keys += reader.release();
                continue;
            }
            // Kept only when a report came, so a later read without one does not wipe it out.
            if (const std::optional<CursorReport> r = reader.take(bytes))
                report = r;
            keys += bytes;
        }
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(report, c.report) << c.name;
    }
}

}  // namespace
}  // namespace tap
