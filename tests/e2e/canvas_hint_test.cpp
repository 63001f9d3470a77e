// The default mode loading a file that canvas mode would hold whole: the
// status line says so until the first key, over the synch tag, which the key
// brings back; the key itself acts as usual. A file the workspace holds
// whole is loaded as it always was.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

std::string rows_of_art(int rows)
{
    std::string out;
    for (int r = 1; r <= rows; ++r)
        out += "art row " + std::to_string(r) + "\r\n";
    return out;
}

// A record after the Ctrl-Z: "SAUCE00", a title, and the rest blank.
std::string with_sauce(std::string art)
{
    std::string rec(128, ' ');
    rec.replace(0, 7, "SAUCE00");
    rec.replace(7, 5, "Title");
    rec.replace(82, 8, "20260101");
    for (size_t at = 90; at < 128; ++at)
        rec[at] = '\0';
    rec[94] = 1;  // character art, ANSi
    rec[95] = 1;
    return art + "\x1a" + rec;
}

TEST(CanvasHint, ATallFileOrASauceRecordIsSaidUntilTheFirstKey)
{
    const struct {
        const char* what;
        std::string file;
        std::string note;
    } cases[] = {
        // The name goes where the words would not fit with it.
        {"59 rows", rows_of_art(59), "59 rows, 22 shown; --canvas edits all "},
        {"a SAUCE record", with_sauce(rows_of_art(5)), "a SAUCE record; --canvas keeps it     "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::ofstream(dir.path() / "pic.ans", std::ios::binary) << c.file;
        Session s(Launch{TAP_BINARY, {"pic.ans"}, dir.path()});
        wait_editing(s);
        s.wait_for_text(24, 41, c.note);
        EXPECT_TRUE(s.shows(24, 1, "Row:  1  Col:  1"));
        EXPECT_TRUE(s.shows(24, 30, " OVERWRITE "));
        const std::string row1 = s.text(1, 2, 20);  // the workspace shows the picture's last rows
        s.type("X");
        s.wait_for([&] { return s.shows(1, 1, "X" + row1) && s.cursor() == Cursor{1, 2}; }, "the key typed");
        s.wait_for_text(24, 41, std::string(27, ' ') + "<synch OFF>");
        EXPECT_TRUE(s.shows(24, 14, "  2"));
    }
}

TEST(CanvasHint, AFileTheWorkspaceHoldsWholeSaysNothing)
{
    TempDir dir;
    std::ofstream(dir.path() / "pic.ans", std::ios::binary) << rows_of_art(22);
    Session s(Launch{TAP_BINARY, {"pic.ans"}, dir.path()});
    wait_editing(s);
    s.settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(s.shows(24, 41, std::string(27, ' ') + "<synch OFF>")) << s.dump();
}

}  // namespace
}  // namespace tap::e2e
