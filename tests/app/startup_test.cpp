// Start-up: banner, input name, load, edit, save, through scripted keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ansifile/workspace.h"
#include "app/editor.h"
#include "app/startup.h"
#include "ioedc/boxchars.h"
#include "iolib/settings.h"
#include "platform/keycodes.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::test {
namespace {

namespace fs = std::filesystem;

// Runs each test in an empty directory of its own, made the current one because the tests pass
// relative names to start-up.
class Startup : public ::testing::Test {
protected:
    ScriptedHost keys;
    fs::path dir;
    fs::path home;

    void SetUp() override
    {
        // The page and the workspace are globals shared by all tests in the process, so they are
        // reset before each one.
        clear_page();
        screen.fill(0);
        colormap.fill(0);
        infname.clear();
        colorsynch = 0;
        box = &single;
        // This must be read before the directory changes below, as TearDown returns to it.
        home = fs::current_path();
        dir = fs::temp_directory_path() / ("tap_startup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // Leave the directory before deleting it; otherwise the next SetUp would ask for a current
        // directory that no longer exists.
        fs::current_path(home);
        fs::remove_all(dir);
    }

    // What start-up hands back: what the save did.
    SaveOutcome start(std::vector<std::string> args)
    {
        std::vector<char*> argv{const_cast<char*>("tapestrium")};
        for (auto& a : args)
            argv.push_back(a.data());
        return tap::startup(static_cast<int>(argv.size()), argv.data());
    }
};

TEST_F(Startup, BannerAndPromptThenABlankWorkspace)
{
    std::string row1, row3;
    unsigned char colour = 0;
    // Read 0 is the wait for the input name, when the banner is still on the page. The title
    // follows 28 blanks, so its colour is read at column 29.
    keys.before_read = [&](int n) {
        if (n == 0) {
            row1 = page_row(1);
            row3 = page_row(3);
            colour = page_attr(29, 1);
        }
    };
    keys.enter().key(KeyName::end).enter();  // no name; End; a blank output name
    EXPECT_FALSE(start({}).saved);
    EXPECT_EQ(row1, std::string(28, ' ') + "Tapestrium" + std::string(42, ' '));
    EXPECT_EQ(row3.substr(0, 26), "Input file (CR for none)? ");
    EXPECT_EQ(colour, 0x0E);
    // SetUp filled both grids with 0, so the blanks and attribute 15 found here were put there by
    // start-up.
    for (int r = 0; r < 22; ++r) {
        EXPECT_EQ(std::string(row(screen, r)), std::string(80, ' '));
        EXPECT_EQ(static_cast<unsigned char>(colormap[r * ws_stride]), 15);
    }
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_TRUE(fs::is_empty(dir));  // a blank name saves nothing
}

TEST_F(Startup, FunctionKeyBarInBlueOnGrey)
{
    std::string row25;
    unsigned char colour = 0;
    keys.before_read = [&](int n) {
        // Read 0 was the name prompt, so read 1 is the first with the editing screen up. Column 9
        // holds the 2 of "2Symbol"; attribute 0x71 is background 7, grey, with foreground 1, blue.
        if (n == 1) {
            row25 = page_row(25);
            colour = page_attr(9, 25);
        }
    };
    keys.enter().key(KeyName::end).enter();
    start({});
    EXPECT_EQ(row25.substr(0, 78),
              "1Help   2Symbol 3Color  4 UNDO  5SelCol 6SelBox 7MkBox  8UnBox  9HzLin  0VrLin");
    EXPECT_EQ(colour, 0x71);
}

TEST_F(Startup, MissingFileSaysNewFileAndSavesUnderItsName)
{
    // The name comes as an argument, so no prompt takes the first keys and "Hi" goes straight into
    // the picture.
    keys.type("Hi").key(KeyName::end).enter();  // accept the offered name "pic"
    const SaveOutcome saved = start({"pic"});
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.path, "pic.ans");
    EXPECT_EQ(infname, "pic.ans");
    EXPECT_NE(std::find(keys.sleeps.begin(), keys.sleeps.end(), 500), keys.sleeps.end());
    std::ifstream in(dir / "pic.ans", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new cells have attribute 15, bright white on black, hence 1;37;40. Neither the blanks
    // after "Hi" nor the empty rows below are written.
    EXPECT_EQ(bytes, "\x1b[1;37;40mHi\r\n");
}

TEST_F(Startup, TypedNameLongerThan80IsTakenWhole)
{
    // 120 characters do not fit in an 80-column row, so a name cut at the row's end would fail the
    // comparison.
    const std::string name(120, 'n');
    keys.type(name).enter().key(KeyName::end).enter();
    start({});
    EXPECT_EQ(infname, name + ".ans");
}

TEST_F(Startup, LoadedFileComesBackByteForByte)
{
    const std::string art = "\x1b[0;31;44mRed\x1b[1;33;40mYellow\r\n";
    {
        // The inner block closes the stream, so the bytes are on disk before start-up opens the
        // file.
        std::ofstream out(dir / "art.ans", std::ios::binary);
        out << art;
    }
    keys.key(KeyName::end).type("out").enter();  // type over the offered name "art"
    EXPECT_EQ(start({"art.ans"}).path, "out.ans");
    // Binary mode keeps the CR LF pair as stored, which a byte-for-byte comparison needs.
    std::ifstream in(dir / "out.ans", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, art);
}

}  // namespace
}  // namespace tap::test
