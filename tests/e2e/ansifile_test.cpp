// An ANSI screen file through a real terminal: loaded from the command line,
// shown in place in its colours, saved again with End and Enter.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

const std::string E = "\x1b";

TEST(AnsiFile, LoadsShowsAndSavesAFileFromAnotherEditor)
{
    TempDir dir;
    fs::copy_file(fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans", dir.path() / "art.ans");
    Session s(Launch{TAP_BINARY, {"art.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:"); }, "the loaded picture");

    const struct {
        int row, col;
        const char* text;
        int fg, bg;
    } cells[] = {
        {1, 1, "╔══╗", 14, 1}, {2, 1, "║", 14, 1}, {2, 2, "  ", 7, 0}, {2, 4, "║", 14, 1}, {3, 1, "╚══╝", 14, 1},
        {5, 10, "Rev", 0, 3},  {5, 13, "!", 3, 0}, {5, 14, "X", 12, 0}, {6, 1, " ", 7, 4}, {6, 80, " ", 7, 4},
    };
    for (const auto& c : cells) {
        EXPECT_TRUE(s.shows(c.row, c.col, c.text)) << c.text << "\n" << s.dump();
        if (std::string_view(c.text).find_first_not_of(' ') != std::string_view::npos) {  // a blank shows no foreground
            EXPECT_EQ(s.fg(c.row, c.col), c.fg) << c.row << "," << c.col;
        }
        EXPECT_EQ(s.bg(c.row, c.col), c.bg) << c.row << "," << c.col;
    }

    s.key(VTERM_KEY_END);
    s.wait_for([&] { return s.shows(25, 1, "Output file [.ANS]? ") && s.shows(25, 25, "art           "); },
               "the output-name prompt with the default name");
    s.key(VTERM_KEY_ENTER);
    // The file ends in a SAUCE record, which the workspace does not keep.
    s.wait_for_text(25, 1, "art.ans: its SAUCE record will be lost. Replace it (Y/N)?");
    s.type("y");
    EXPECT_EQ(s.wait_exit(), 0);

    const std::string expected = E + "[1;33;44m\xc9\xcd\xcd\xbb\r\n" +                       // row 1
                                 "\xba" + E + "[0;37;40m  " + E + "[1;33;44m\xba\r\n" +      // row 2
                                 "\xc8\xcd\xcd\xbc\r\n" +                                     // row 3
                                 "\r\n" +                                                     // row 4, empty
                                 E + "[0;37;40m         " + E + "[0;30;46mRev" + E + "[0;36;40m!" + E +
                                 "[1;31;40mX\r\n" +                                           // row 5
                                 E + "[0;37;41m" + std::string(80, ' ');                      // row 6, 80 red blanks
    EXPECT_EQ(read_file(dir.path() / "art.ans"), expected);
    EXPECT_TRUE(s.shows(2, 1, "Saved art.ans (6 rows, " + std::to_string(expected.size()) + " bytes)")) << s.dump();
}

// Bright colours of later terminals come in as the PC's: 90-97 bright
// foregrounds, 100-107 backgrounds with the blink bit.
TEST(AnsiFile, BrightColourSequencesLoadBright)
{
    TempDir dir;
    std::ofstream(dir.path() / "bright.ans", std::ios::binary)
        << E + "[0;91mR" + E + "[0;97;44mW" + E + "[0;32;103mG" + E + "[0;95;106mM\r\n";
    Session s(Launch{TAP_BINARY, {"bright.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(1, 1, "RWGM") && s.shows(24, 1, "Row:"); }, "the loaded row");
    const struct {
        int col, fg, bg;
        bool blink;
    } cells[] = {{1, 12, 0, false}, {2, 15, 1, false}, {3, 2, 6, true}, {4, 13, 3, true}};
    for (const auto& c : cells) {
        EXPECT_EQ(s.fg(1, c.col), c.fg) << "column " << c.col << "\n" << s.dump();
        EXPECT_EQ(s.bg(1, c.col), c.bg) << "column " << c.col;
        EXPECT_EQ(s.blink(1, c.col), c.blink) << "column " << c.col;
    }
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.ctrl('y');  // a blank name: nothing is saved
    EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace tap::e2e
