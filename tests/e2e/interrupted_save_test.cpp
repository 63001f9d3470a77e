// A save written in place (the file has two names) that is killed part way:
// the old picture is in a copy beside the file, under a name derived from
// its own, and the next start-up on the file says so before it loads it,
// in both modes; both files stay, and a later save leaves the copy alone.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPicture = "\x1b[1;37;40mOLD PICTURE\r\n";
constexpr const char* kNote = "An interrupted save left pic.ans.tapestrium-copy; the file may be incomplete.";

std::vector<std::string> files_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> args_for(bool canvas)
{
    return canvas ? std::vector<std::string>{"--canvas", "pic.ans"} : std::vector<std::string>{"pic.ans"};
}

// Types ch over the first cell, leaves with End and takes the name offered.
void type_and_save(Session& s, const std::string& ch, const std::string& row1)
{
    wait_editing(s);
    s.send("\x1bt");  // canvas mode: typing keeps the cell's colour (the default mode ignores Alt-T)
    s.type(ch);
    s.wait_for([&] { return s.shows(1, 1, row1) && s.cursor() == Cursor{1, 2}; }, "the typed " + ch);
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.key(VTERM_KEY_ENTER);
}

#ifdef TAP_TEST_HOOKS
TEST(InterruptedSave, AKillAfterTheTruncateLeavesACopyThatTheNextStartNames)
{
    for (const bool canvas : {false, true}) {
        SCOPED_TRACE(canvas ? "canvas mode" : "default mode");
        TempDir dir;
        write_file(dir.path() / "pic.ans", kPicture);
        fs::create_hard_link(dir.path() / "pic.ans", dir.path() / "same.ans");
        const fs::path copy = dir.path() / "pic.ans.tapestrium-copy";
        {
            // The test build kills itself (SIGKILL) right after the truncate.
            Session s(Launch{TAP_BINARY, args_for(canvas), dir.path(), {{"TAPESTRIUM_TEST_KILL_AFTER_TRUNCATE", "1"}}});
            type_and_save(s, "X", "XLD PICTURE");
            EXPECT_EQ(s.wait_exit(), 128 + SIGKILL);
        }
        EXPECT_EQ(read_file(copy), kPicture);
        EXPECT_NE(read_file(dir.path() / "same.ans"), kPicture) << "the kill came before the file was touched";
        EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"pic.ans", "pic.ans.tapestrium-copy", "same.ans"}));
        const std::string cut_short = read_file(dir.path() / "pic.ans");

        // The next start says so on row 2 and waits for a key; then the file
        // loads as it is now, and both stay.
        Session s(Launch{TAP_BINARY, args_for(canvas), dir.path()});
        s.wait_for([&] { return s.shows(2, 1, kNote) && s.shows(3, 1, "Press key..."); }, "the note on row 2");
        EXPECT_FALSE(s.shows(24, 1, "Row:")) << "the file was loaded before the key";
        EXPECT_EQ(read_file(copy), kPicture);
        EXPECT_EQ(read_file(dir.path() / "pic.ans"), cut_short);
        s.type("x");
        // A save after it, in place again, takes a copy of its own and
        // leaves the older one.
        type_and_save(s, "Y", "YLD PICTURE");
        EXPECT_EQ(s.wait_exit(), 0);
        EXPECT_EQ(s.restore_problems(), "");
        EXPECT_EQ(read_file(copy), kPicture);
        EXPECT_NE(read_file(dir.path() / "same.ans").find("YLD PICTURE"), std::string::npos);
        EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"pic.ans", "pic.ans.tapestrium-copy", "same.ans"}));
    }
}
#endif

// Without a copy, the start-up loads at once, as it always did.
TEST(InterruptedSave, WithoutACopyNothingIsSaid)
{
    TempDir dir;
    write_file(dir.path() / "pic.ans", kPicture);
    write_file(dir.path() / "other.ans.tapestrium-copy", kPicture);  // another file's
    Session s(Launch{TAP_BINARY, {"pic.ans"}, dir.path()});
    wait_editing(s);
    EXPECT_TRUE(s.shows(1, 1, "OLD PICTURE")) << s.dump();
    EXPECT_EQ(row_showing(s, "interrupted"), 0) << s.dump();
}

}  // namespace
}  // namespace tap::e2e
