// getfile: the file typed to the ANSI console line by line, the page
// captured into rows 0-23 of the workspace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ansifile/loader.h"
#include "platform/console.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

namespace fs = std::filesystem;
using test::attr_of;
using test::row_text;

// Workspace text from (row, col) on, each cell in attr.
struct Cells {
    // Both count from 0, while the console's wherex and wherey count from 1.
    int row, col;
    std::string text;
    int attr;
};

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Records the page row 2 when the loader pauses.
class PauseHost : public test::ScriptedHost {
public:
    // The page is copied before the base class handles the pause, because the loader clears its
    // message afterwards and a check after getfile would find row 2 blank.
    void sleep(int ms) override
    {
        row2_at_pause = test::page_row(2);
        ScriptedHost::sleep(ms);
    }
    std::string row2_at_pause;
};

class Loader : public ::testing::Test {
protected:
    // Tests with a table call this again for each case, since googletest runs it just once per
    // test and the workspace would otherwise still hold the previous load.
    void SetUp() override
    {
        test::start_loading();
    }

    // Compares just the cells listed, so a table must spell out trailing blanks to have them
    // checked. An entry at column 24 with 56 blanks covers columns 24 to 79.
    void expect_cells(const std::vector<Cells>& cells, const std::string& what)
    {
        for (const auto& c : cells) {
            const int n = static_cast<int>(c.text.size());
            EXPECT_EQ(row_text(c.row, c.col, n), c.text) << what << ", row " << c.row << " col " << c.col;
            for (int j = c.col; j < c.col + n; ++j)
                EXPECT_EQ(attr_of(c.row, j), c.attr) << what << ", row " << c.row << " col " << j;
        }
    }

    // Both ends are included, and a from above to checks nothing: other_editor.ans passes 24 and
    // 23 because its own colours reach the last row.
    void expect_blank_rows(int from, int to, int attr, const std::string& what)
    {
        for (int r = from; r <= to; ++r)
            expect_cells({{r, 0, blanks(80), attr}}, what);
    }

    PauseHost host;
};

TEST_F(Loader, Fixtures)
{
    const struct {
        const char* file;
        // A long run of coloured cells is split at column 80. For padded.ans, 4 letters and 100
        // blanks make 104 cells: 80 on row 0 and 24 on row 1, so the next line starts on row 2.
        std::vector<Cells> cells;
        int blank_from;  // rows from here to 23 are blanks in 0x0E
    } cases[] = {
        {"writer_example.ans",
         {{0, 0, "Hi", 0x1E}, {0, 2, blanks(78), 0x0E}, {1, 0, "ok", 0x07}, {1, 2, " ", 0x40}, {1, 3, blanks(77), 0x0E}},
         2},
        {"empty.ans", {}, 0},
        {"plain.txt", {{0, 0, "hello", 0x0E}, {0, 5, blanks(75), 0x0E}}, 1},
        {"sauce.ans", {{0, 0, "Green", 0x0A}, {1, 0, "after", 0x07}}, 2},
        {"nul.ans", {{0, 0, "abc", 0x0E}, {0, 3, blanks(77), 0x0E}, {1, 0, "xyz", 0x0E}}, 2},
        {"cr_inside.ans", {{0, 0, "abcd", 0x0E}}, 1},
        {"coloured_blanks.ans", {{0, 0, "Hi   ", 0x17}, {0, 5, blanks(75), 0x0E}, {1, 0, "next", 0x07}}, 2},
        {"full_row_then_empty.ans",
         {{0, 0, std::string(76, 'a'), 0x07}, {0, 76, blanks(4), 0x47}, {1, 0, blanks(80), 0x0E}, {2, 0, "b", 0x07}},
         3},
        // Coloured padding is painted as a console shows it, wrapping onto the
        // next row; padding on black is dropped.
        {"padded.ans",
         {{0, 0, "text" + blanks(76), 0x30},
          {1, 0, blanks(24), 0x30},
          {1, 24, blanks(56), 0x0E},
          {2, 0, "next", 0x30},
          {2, 4, blanks(76), 0x0E},
          {3, 0, "ab", 0x07},
          {3, 2, blanks(78), 0x0E},
          {4, 0, "c", 0x07}},
         5},
        {"blank_line.ans",
         {{0, 0, blanks(80), 0x20}, {1, 0, blanks(10), 0x20}, {1, 10, blanks(70), 0x0E}, {2, 0, "x", 0x20}},
         3},
        {"glyph_in_column_80.ans",
         {{0, 0, std::string(80, 'z'), 0x30}, {1, 0, blanks(5), 0x30}, {1, 5, blanks(75), 0x0E}, {2, 0, "y", 0x30}},
         3},
        {"other_editor.ans",
         {{0, 0, "\xc9\xcd\xcd\xbb", 0x1E},
          {0, 4, blanks(76), 0x07},
          {1, 0, "\xba", 0x1E},
          {1, 1, "  ", 0x07},
          {1, 3, "\xba", 0x1E},
          {2, 0, "\xc8\xcd\xcd\xbc", 0x1E},
          {3, 0, blanks(80), 0x07},
          {4, 0, blanks(9), 0x07},
          {4, 9, "Rev", 0x30},
          {4, 12, "!", 0x03},
          {4, 13, "X", 0x0C},
          {4, 14, blanks(66), 0x07},
          {5, 0, blanks(80), 0x47},
          {6, 0, blanks(80), 0x07},
          {23, 0, blanks(80), 0x07}},
         24},
    };
    for (const auto& c : cases) {
        SetUp();
        infname = test::fixture(c.file).string();
        getfile(infname);
        expect_cells(c.cells, c.file);
        // Rows the file never reached must show the cleared console's 0x0E, not a colour the file
        // set.
        expect_blank_rows(c.blank_from, 23, 0x0E, c.file);
    }
}

TEST_F(Loader, ANameWithoutADotGetsAnsAppended)
{
    test::ScratchDir dir;
    test::write_file("pic.ans", "pic");
    // A decoy: if the bare name were opened as typed, row 0 would read "bare".
    test::write_file("pic", "bare");
    test::write_file("pic.txt", "text");
    const struct {
        const char* name;
        const char* opened_as;
        const char* shows;
    } cases[] = {{"pic", "pic.ans", "pic"}, {"pic.txt", "pic.txt", "text"}};
    for (const auto& c : cases) {
        SetUp();
        infname = c.name;
        getfile(infname);
        EXPECT_EQ(infname, c.opened_as);
        EXPECT_EQ(row_text(0, 0, 4), std::string(c.shows) + blanks(4 - static_cast<int>(std::string(c.shows).size())));
    }
}

TEST_F(Loader, AFileThatCannotBeOpenedIsANewFile)
{
    test::ScratchDir dir;
    fs::create_directory("folder.ans");
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a
    // loader that simply tried to read these would hang the test.
    ASSERT_EQ(mkfifo("pipe.ans", 0644), 0);
    fs::create_symlink("/dev/zero", "device.ans");
    for (const char* name : {"missing", "folder.ans", "pipe.ans", "device.ans"}) {
        SetUp();
        PauseHost pause;
        infname = name;
        screen[24 * ws_stride] = 'k';
        getfile(infname);
        EXPECT_EQ(pause.sleeps, std::vector<int>{500}) << name;
        EXPECT_EQ(pause.row2_at_pause.substr(0, 9), "New file.") << name;
        // The workspace stays as start-up left it, and the screen is cleared.
        for (int r = 0; r < 24; ++r)
            EXPECT_EQ(screen[r * ws_stride], '\0') << name;
        // The bound takes in column 80 of rows 0 to 23 and stops before row 24. ASSERT ends the
        // test at the first wrong cell instead of reporting each one.
        for (size_t i = 0; i < 24 * ws_stride; ++i)
            ASSERT_EQ(colormap[i], 15) << name;
        EXPECT_EQ(test::page_row(2), blanks(80)) << name;
        EXPECT_EQ(test::page_attr(1, 2), 0x0E) << name;
        EXPECT_EQ(con::wherex(), 1);
        EXPECT_EQ(con::wherey(), 1);
    }
    EXPECT_EQ(infname, "device.ans");
}

TEST_F(Loader, FillsRows0To23AndLeavesColumn80AndRow24)
{
    test::set_row(24, "keep", 0x1F);
    infname = test::fixture("writer_example.ans").string();
    getfile(infname);
    for (int r = 0; r < 24; ++r) {
        EXPECT_EQ(screen[r * ws_stride + 80], '\0');
        EXPECT_EQ(attr_of(r, 80), 15);
    }
    // The comparison runs to the first NUL, so it also fails if the load wrote characters straight
    // after "keep".
    EXPECT_STREQ(screen.data() + 24 * ws_stride, "keep");
    EXPECT_EQ(attr_of(24, 0), 0x1F);
}

TEST_F(Loader, TheCaptureHoldsTheLast24RowsRendered)
{
    const struct {
        int lines;
        int first;  // the line shown on row 0
    } cases[] = {{24, 1}, {25, 2}, {30, 7}};
    for (const auto& c : cases) {
        test::ScratchDir dir;
        std::string file;
        // Adding 100 keeps each label four characters wide, L101 to L130, to match the four cells
        // read back.
        for (int i = 1; i <= c.lines; ++i)
            file += "L" + std::to_string(100 + i) + "\r\n";
        test::write_file("scroll.ans", file);
        SetUp();
        infname = "scroll.ans";
        getfile(infname);
        for (int r = 0; r < 24 && c.first + r <= c.lines; ++r)
            EXPECT_EQ(row_text(r, 0, 4), "L" + std::to_string(100 + c.first + r)) << c.lines << " lines, row " << r;
    }
}

TEST_F(Loader, NamesInOtherEncodings)
{
    test::ScratchDir dir;
    test::write_file("caf\xe9.ans", "latin");      // a command-line name that is not UTF-8
    // The literal is split because a hex escape takes in each hex digit that follows, and the 2
    // would become part of it.
    test::write_file("caf\xc3\xa9" "2.ans", "utf8");  // the UTF-8 path of a CP437 name
    const struct {
        const char* name;
        const char* shows;
    } cases[] = {{"caf\xe9.ans", "latin"}, {"caf\x82" "2.ans", "utf8"}, {"caf\xc3\xa9" "2.ans", "utf8"}};
    for (const auto& c : cases) {
        SetUp();
        infname = c.name;
        getfile(infname);
        EXPECT_EQ(row_text(0, 0, static_cast<int>(std::string(c.shows).size())), c.shows) << c.name;
    }
}

}  // namespace
}  // namespace tap
