// The output-name prompt through a real terminal: a long name scrolls
// sideways in the field and is saved whole, a save over the loaded file
// that would lose part of it asks first, and after the terminal is given
// back one line says what became of the work. The name offered for a file
// that was not found asks before it replaces another file that is there.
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

constexpr const char* kPrompt = "Output file [.ANS]? ";

// A default name of 62 characters: the field shows its first 56, marks the
// rest, scrolls to its end with ^Q D, and Enter saves it whole.
TEST(SavePrompt, ALongNameScrollsSidewaysAndIsSavedWhole)
{
    TempDir dir;
    const std::string folder = "pictures/of-the-bbs-era/collected-by-sysops/of-long-ago";
    fs::create_directories(dir.path() / folder);
    const std::string name = folder + "/title";  // 62 characters
    ASSERT_GT(name.size(), 56u);
    Session s(Launch{TAP_BINARY, {name + ".ans"}, dir.path()});
    wait_editing(s);
    s.type("Hi");
    s.key(VTERM_KEY_END);
    s.wait_for([&] { return s.shows(25, 1, kPrompt) && s.shows(25, 25, name.substr(0, 56)); },
               "the start of the long default");
    EXPECT_EQ(s.glyph(25, 24), "►") << s.dump();  // more to the right
    EXPECT_EQ(s.cursor(), (Cursor{25, 25}));

    s.ctrl('q');
    s.type("d");
    // The cursor lands two columns right of the name's last character, at
    // the view's last column.
    const std::string tail = name.substr(name.size() - 54) + "  ";
    s.wait_for([&] { return s.shows(25, 25, tail) && s.cursor() == Cursor{25, 80}; }, "the end of the name");
    EXPECT_EQ(s.glyph(25, 24), "◄") << s.dump();  // more to the left
    EXPECT_EQ(s.glyph(25, 80), " ");

    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(s.restore_problems(), "");
    const std::string expected = "\x1b[1;37;40mHi\r\n";
    EXPECT_EQ(read_file(dir.path() / (name + ".ans")), expected);
    const std::string line = "Saved " + name + ".ans (1 row, " + std::to_string(expected.size()) + " bytes)";
    EXPECT_EQ((s.row_text(2) + s.row_text(3)).substr(0, line.size()), line) << s.dump();  // wrapped
}

// A file of 30 rows: Enter on the default asks before 8 rows go; N brings
// the name back in the field and the file stays, Y replaces it.
TEST(SavePrompt, AsksBeforeReplacingTheLoadedFileWithFewerRows)
{
    std::string picture;
    for (int i = 1; i <= 30; ++i)
        picture += "line " + std::to_string(i) + "\r\n";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Y" : "N");
        TempDir dir;
        write_file(dir.path() / "pic.ans", picture);
        Session s(Launch{TAP_BINARY, {"pic.ans"}, dir.path()});
        wait_editing(s);
        EXPECT_TRUE(s.shows(1, 1, "line 7 ")) << s.dump();  // six rows scrolled off at the load
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 25, "pic     ");
        s.key(VTERM_KEY_ENTER);
        s.wait_for_text(25, 1, "pic.ans has 30 rows; 22 will be saved. Replace it (Y/N)?");
        EXPECT_EQ(read_file(dir.path() / "pic.ans"), picture) << "written before the answer";
        if (yes) {
            s.type("Y");
            EXPECT_EQ(s.wait_exit(), 0);
            std::string saved = "\x1b[1;33;40m";  // text without colours loads yellow
            for (int i = 7; i <= 28; ++i)
                saved += "line " + std::to_string(i) + "\r\n";
            EXPECT_EQ(read_file(dir.path() / "pic.ans"), saved);
            EXPECT_NE(row_showing(s, "Saved pic.ans (22 rows, " + std::to_string(saved.size()) + " bytes)"), 0)
                << s.dump();
        } else {
            s.type("n");
            s.wait_for([&] { return s.shows(25, 1, kPrompt) && s.shows(25, 25, "pic.ans "); },
                       "the prompt again with the name");
            s.ctrl('y');  // a blank name: nothing was changed, so it leaves without a question
            EXPECT_EQ(s.wait_exit(), 0);
            EXPECT_EQ(read_file(dir.path() / "pic.ans"), picture);
            EXPECT_NE(row_showing(s, "Not saved"), 0) << s.dump();
        }
        EXPECT_EQ(s.restore_problems(), "");
    }
}

// "../x/logo.txt" is not there: a new page. The name offered, ../x/logo,
// saves as ../x/logo.ans, which is there: Enter asks
// first, in both modes; N brings the name back and the file keeps its
// bytes, Y replaces it.
TEST(SavePrompt, AsksBeforeTheOfferedNameReplacesAnotherFile)
{
    const std::string art = "\x1b[1;31;44mLOGO\r\n";
    const std::string question = "../x/logo.ans exists and is not the file loaded. Replace it (Y/N)?";
    for (const bool canvas : {false, true}) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(canvas ? "canvas, " : "") + (yes ? "Y" : "N"));
            TempDir dir;
            fs::create_directories(dir.path() / "x");
            fs::create_directories(dir.path() / "work");
            write_file(dir.path() / "x" / "logo.ans", art);
            std::vector<std::string> args = {"../x/logo.txt"};
            if (canvas)
                args.insert(args.begin(), "--canvas");
            Session s(Launch{TAP_BINARY, args, dir.path() / "work"});
            s.wait_for([&] { return s.shows(24, 1, "Row:") && s.cursor() == Cursor{1, 1}; }, "a new page");
            s.type("Hi");
            s.wait_for_text(1, 1, "Hi");
            s.key(VTERM_KEY_END);
            s.wait_for([&] { return s.shows(25, 1, kPrompt) && s.shows(25, 25, "../x/logo "); }, "the name offered");
            s.key(VTERM_KEY_ENTER);
            s.wait_for_text(25, 1, question);
            EXPECT_EQ(read_file(dir.path() / "x" / "logo.ans"), art) << "written before the answer";
            if (yes) {
                s.type("Y");
                EXPECT_EQ(s.wait_exit(), 0);
                const std::string saved = read_file(dir.path() / "x" / "logo.ans");
                if (canvas)
                    EXPECT_NE(saved.find("Hi"), std::string::npos) << saved;
                else
                    EXPECT_EQ(saved, "\x1b[1;37;40mHi\r\n");
                EXPECT_NE(row_showing(s, "Saved ../x/logo.ans ("), 0) << s.dump();
            } else {
                s.type("N");
                s.wait_for([&] { return s.shows(25, 1, kPrompt) && s.shows(25, 25, "../x/logo.ans "); },
                           "the prompt again with the name");
                s.ctrl('y');  // a blank name: leave without saving
                confirm_leave_unsaved(s);
                EXPECT_EQ(s.wait_exit(), 0);
                EXPECT_EQ(read_file(dir.path() / "x" / "logo.ans"), art);
                EXPECT_NE(row_showing(s, "Not saved"), 0) << s.dump();
            }
            EXPECT_EQ(s.restore_problems(), "");
        }
    }
}

}  // namespace
}  // namespace tap::e2e
