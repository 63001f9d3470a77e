// An ANSI screen file through a real terminal: loaded from the command line,
// shown in place in its colours, saved again with End and Enter.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        EXPECT_EQ(s.fg(c.row, c.col), c.fg) << c.row << "," << c.col;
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

}  // namespace
}  // namespace tap::e2e
