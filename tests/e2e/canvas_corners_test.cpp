// Canvas mode through a real terminal: a box's first corner marked on the last
// row of a 30-row file, then that row deleted. The status line never names a
// row past the canvas's height, the typing lands on the rows it was typed on,
// and the editor saves it all. TAP_E2E_BINARY runs the same keys against
// another build of the editor (the Release one).
#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

std::string file_row(int r)  // r from 1
{
    std::array<char, 32> t{};
    std::snprintf(t.data(), t.size(), "line %02d of the file", r);
    return t.data();
}

// The rows of saved art up to its Ctrl-Z, colour changes taken out and
// trailing blanks cut.
std::vector<std::string> saved_rows(const std::string& bytes)
{
    const std::string art = bytes.substr(0, bytes.find('\x1a'));
    const std::string text = std::regex_replace(art, std::regex("\x1b\\[[0-9;]*m"), "");
    std::vector<std::string> rows;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(at, end - at);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
        at = end + 2;
    }
    return rows;
}

// The row and the height that the status line shows: "Row:" and "of ".
struct Status {
    int row = 0;
    int height = 0;
};

Status status(const Session& s)
{
    Status st;
    // By columns: the status line holds glyphs of more than one byte.
    std::sscanf(s.text(24, 1, 8).c_str(), "Row:%d", &st.row);
    std::sscanf(s.text(24, 43, 8).c_str(), "of %d", &st.height);
    return st;
}

TEST(CanvasCorners, ABoxCornerOnADeletedLastRowStaysWithinTheCanvas)
{
    TempDir dir;
    std::string art;
    for (int r = 1; r <= 30; ++r)
        art += file_row(r) + "\r\n";
    write_file(dir.path() / "k.ans", art);
    Session s(Launch{editor_binary(), {"--canvas", "k.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 30") && s.shows(1, 1, file_row(1)); }, "the canvas");

    // Each step waits for the status line it leads to, and that line names a
    // row within the canvas.
    const auto step = [&](std::string_view what, const std::string& row_col, const std::string& tag, int height) {
        const std::string of = "of " + std::to_string(height);
        s.wait_for([&] { return s.shows(24, 1, row_col) && s.shows(24, 24, tag) && s.shows(24, 43, of); }, what);
        const Status st = status(s);
        EXPECT_GE(st.row, 1) << what << "\n" << s.dump();
        EXPECT_LE(st.row, st.height) << what << "\n" << s.dump();
    };
    s.type("WORK");
    step("WORK typed", "Row:  1  Col:  5", "     ", 30);
    s.ctrl('q');
    s.type("c");
    step("the last row", "Row: 30  Col:  5", "     ", 30);
    s.fkey(7);
    step("the first corner", "Row: 30  Col:  5", "<box>", 30);
    s.ctrl('y');
    // The corner's row went with the row: so did the corner.
    step("the last row deleted", "Row: 29  Col:  1", "     ", 29);
    s.fkey(7);
    step("a new first corner", "Row: 29  Col:  1", "<box>", 29);
    s.key(VTERM_KEY_DOWN);
    step("a new last row", "Row: 30  Col:  1", "<box>", 30);
    s.type("TYPED");
    step("TYPED typed", "Row: 30  Col:  6", "<box>", 30);
    s.key(VTERM_KEY_DOWN);
    step("another new row", "Row: 31  Col:  6", "<box>", 31);
    s.type("MORE");
    step("MORE typed", "Row: 31  Col: 10", "<box>", 31);
    EXPECT_TRUE(s.shows(21, 1, "TYPED ")) << s.dump();
    EXPECT_TRUE(s.shows(22, 1, "     MORE ")) << s.dump();

    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.type("out");
    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);

    const std::vector<std::string> rows = saved_rows(read_file(dir.path() / "out.ans"));
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], "WORK" + file_row(1).substr(4));
    for (int r = 2; r <= 29; ++r)
        EXPECT_EQ(rows[r - 1], file_row(r)) << r;
    EXPECT_EQ(rows[29], "TYPED");
    EXPECT_EQ(rows[30], "     MORE");
}

}  // namespace
}  // namespace tap::e2e
