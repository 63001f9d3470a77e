// What the loader notes of the file it loaded (which file, what the
// workspace could not hold), the question a save over it asks, and a load
// that reads no further than the file's size at the open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ansifile/canvas.h"
#include "ansifile/loadedfile.h"
#include "ansifile/loader.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

namespace fs = std::filesystem;

std::string lines(int n, const std::string& text = "x")
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text + std::to_string(i) + "\r\n";
    return out;
}

// A SAUCE-like tail: the id at the start of the last 128 bytes.
std::string sauce_tail() { return "\x1a" + ("SAUCE00" + std::string(121, ' ')); }

class LoadedFacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::start_loading();
    }
    LoadedFile load(const std::string& bytes)
    {
        test::write_file("pic.ans", bytes);
        std::string name = "pic.ans";
        return getfile(name);
    }
    test::ScratchDir dir;
    test::ScriptedHost keys;
};

TEST_F(LoadedFacts, SayWhatTheWorkspaceCouldNotHold)
{
    const struct {
        const char* name;
        std::string bytes;
        long rows;
        bool rows_dropped;
        long long after_ctrl_z;
        bool sauce;
    } cases[] = {
        {"22 rows fit", lines(22), 22, false, 0, false},
        {"23 rows: row 22 is never saved", lines(23), 23, true, 0, false},
        {"24 rows", lines(24), 24, true, 0, false},
        {"59 rows scroll 35 off the top", lines(59), 59, true, 0, false},
        {"blank rows scrolled off lose nothing", std::string(5, '\n') + "top\r\n" + std::string(20, '\n'), 6, false, 0, false},
        {"an empty file", "", 0, false, 0, false},
        {"bytes after Ctrl-Z", lines(3) + "\x1a" + "tail", 3, false, 4, false},
        {"a lone Ctrl-Z at the end", lines(3) + "\x1a", 3, false, 0, false},
        {"a SAUCE record", lines(3) + sauce_tail(), 3, false, 128, true},
        {"too short for a record", lines(3) + "\x1aSAUCE00", 3, false, 7, false},
        {"rows and SAUCE", lines(40) + sauce_tail(), 40, true, 128, true},
    };
    for (const auto& c : cases) {
        const LoadedFile f = load(c.bytes);
        EXPECT_TRUE(f.known) << c.name;
        EXPECT_EQ(f.rows, c.rows) << c.name;
        EXPECT_EQ(f.rows_dropped, c.rows_dropped) << c.name;
        EXPECT_EQ(f.after_ctrl_z, c.after_ctrl_z) << c.name;
        EXPECT_EQ(f.sauce, c.sauce) << c.name;
        EXPECT_EQ(f.dropped_something(), c.rows_dropped || c.after_ctrl_z > 0) << c.name;
    }
}

// A NUL hides the rest of its line in the default mode: the loader counts the
// lines where it hid something that would have shown, so a save over the file
// can ask. In canvas mode a NUL is a blank and nothing is hidden.
TEST_F(LoadedFacts, CountTheLinesANulCutShort)
{
    using namespace std::string_literals;
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "row" + std::string(1, '\0') + "hidden\r\n";
    const struct {
        const char* name;
        std::string bytes;
        long nul_rows;
    } cases[] = {
        {"text after a NUL", "ab\0cd\r\n"s, 1},
        {"a NUL at the end of its line", "ab\0\r\n"s, 0},
        {"only NULs after it", "ab\0\0\0\r\n"s, 0},
        {"only blanks on black after it", "ab\0   \r\n"s, 0},
        {"blanks on blue after it would have been typed", "\x1b[44mab\0   \r\n"s, 1},
        {"a colour change after it", "ab\0\x1b[44m\r\n"s, 1},
        {"blanks, then text", "ab\0  x\r\n"s, 1},
        {"three of four lines", "a\0x\r\nb\r\nc\0y\r\nd\0z\r\n"s, 3},
        {"the last line, without a line feed", "ab\0cd"s, 1},
        {"up to the Ctrl-Z", "ab\0cd\x1a" "tail"s, 1},
        {"after the Ctrl-Z nothing counts", "ab\r\n\x1a" "c\0d\r\n"s, 0},
        {"thirty lines, most scrolled off", thirty, 30},
        {"no NUL", "plain\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedFile f = load(c.bytes);
        EXPECT_EQ(f.nul_rows, c.nul_rows);
        if (c.nul_rows > 0) {
            EXPECT_TRUE(f.dropped_something());
        }
        const LoadedFile canvas = load_canvas("pic.ans").source;
        EXPECT_EQ(canvas.nul_rows, 0) << "canvas mode";
    }
}

TEST_F(LoadedFacts, KnowTheFileUnderAnyOfItsNames)
{
    const LoadedFile loadedfile = load(lines(30));
    fs::create_directory("sub");
    fs::create_hard_link("pic.ans", "sub/other.ans");
    fs::create_symlink("pic.ans", "link.ans");
    test::write_file("copy.ans", lines(30));
    EXPECT_TRUE(same_file("pic.ans", loadedfile));
    EXPECT_TRUE(same_file("./sub/../pic.ans", loadedfile));
    EXPECT_TRUE(same_file("sub/other.ans", loadedfile));
    EXPECT_TRUE(same_file("link.ans", loadedfile));
    EXPECT_FALSE(same_file("copy.ans", loadedfile));
    EXPECT_FALSE(same_file("missing.ans", loadedfile));
    EXPECT_FALSE(same_file("pic.ans", LoadedFile{}));
}

// Another file at a name: anything there, a dangling link too, that is not
// the loaded file under any of its names; with nothing loaded, anything there.
TEST_F(LoadedFacts, TellAnotherFileAtAName)
{
    const LoadedFile loaded = load(lines(3));
    fs::create_symlink("pic.ans", "link.ans");
    fs::create_symlink("gone.ans", "dangling.ans");
    fs::create_directory("sub.d");
    test::write_file("copy.ans", lines(3));
    const struct {
        const char* path;
        bool other;  // with pic.ans loaded
        bool other_when_nothing_loaded;
    } cases[] = {
        {"pic.ans", false, true},      {"./sub.d/../pic.ans", false, true}, {"link.ans", false, true},
        {"copy.ans", true, true},      {"dangling.ans", true, true},        {"sub.d", true, true},
        {"missing.ans", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(other_file_at(c.path, loaded), c.other) << c.path;
        EXPECT_EQ(other_file_at(c.path, LoadedFile{}), c.other_when_nothing_loaded) << c.path;
        EXPECT_EQ(name_taken(c.path), c.other_when_nothing_loaded) << c.path;
    }
}

TEST_F(LoadedFacts, AMissingFileIsNotKnown)
{
    std::string name = "missing";
    EXPECT_FALSE(getfile(name).known);
}

// The file grows while it is read (each pause for a stop signal appends):
// the load still ends, with what the file held when it was opened.
class GrowingHost : public test::ScriptedHost {
public:
    void breakcheck() override
    {
        if (++checks > 10000)
            return;  // enough to tell an endless read
        std::ofstream("pic.ans", std::ios::app | std::ios::binary) << std::string(1000, 'g') << "\r\n";
    }
    int checks = 0;
};

TEST_F(LoadedFacts, AGrowingFileIsReadToItsSizeAtTheOpen)
{
    GrowingHost host;
    const LoadedFile f = load(lines(5, "row"));
    EXPECT_GT(host.checks, 0);
    EXPECT_LT(host.checks, 10000);
    EXPECT_EQ(test::row_text(4, 0, 4), "row4");
    EXPECT_EQ(test::row_text(5, 0, 1), " ") << "bytes appended after the open were loaded";
    EXPECT_EQ(f.rows, 5);
}

// A file under /proc that reads on and on shows a size of 0 at the open:
// nothing is read, and the load ends.
TEST_F(LoadedFacts, AnEndlessFileUnderProcLoadsAsEmpty)
{
    if (access("/proc/self/pagemap", R_OK) != 0)
        GTEST_SKIP() << "/proc/self/pagemap cannot be read here";
    fs::create_symlink("/proc/self/pagemap", "endless.ans");
    std::string name = "endless.ans";
    const LoadedFile loadedfile = getfile(name);
    EXPECT_TRUE(loadedfile.known);
    EXPECT_EQ(loadedfile.rows, 0);
    EXPECT_EQ(test::row_text(0, 0, 80), std::string(80, ' '));
}

// Each loss is its own question, the rows and the tail first, then the text
// behind NULs.
TEST(ReplaceQuestions, AskAboutEachLossInTurn)
{
    LoadedFile nul_only;
    nul_only.known = true;
    nul_only.rows = 5;
    nul_only.nul_rows = 3;
    LoadedFile one_nul = nul_only;
    one_nul.nul_rows = 1;
    LoadedFile rows_and_nul = nul_only;
    rows_and_nul.rows = 59;
    rows_and_nul.rows_dropped = true;
    LoadedFile sauce_and_nul = nul_only;
    sauce_and_nul.after_ctrl_z = 128;
    sauce_and_nul.sauce = true;
    LoadedFile nothing;
    nothing.known = true;
    nothing.rows = 5;
    const std::string nul3 = " has text after a NUL on 3 rows; it will be lost. Replace it (Y/N)?";
    const struct {
        const char* name;
        LoadedFile f;
        std::vector<std::string> questions;
    } cases[] = {
        {"text behind NULs", nul_only, {nul3}},
        {"on one row", one_nul, {" has text after a NUL on 1 row; it will be lost. Replace it (Y/N)?"}},
        {"rows, then NULs", rows_and_nul, {" has 59 rows; 22 will be saved. Replace it (Y/N)?", nul3}},
        {"SAUCE, then NULs", sauce_and_nul, {": its SAUCE record will be lost. Replace it (Y/N)?", nul3}},
        {"nothing lost", nothing, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replace_questions(c.f, 22), c.questions) << c.name;
}

// In canvas mode a SAUCE record is kept, and a save over its file says first
// what changes: the layout of a file wider than a canvas can be (saved as
// wide as the canvas was made), or art of another data type saved as ANSI.
// A character file of 1 to 255 columns keeps its width: nothing to ask.
TEST_F(LoadedFacts, ASauceRecordOfAnotherLayoutIsAskedAbout)
{
    const auto record = [](char datatype, char filetype, int width) {
        std::string r = "SAUCE00" + std::string(121, ' ');
        r[94] = datatype;
        r[95] = filetype;
        r[96] = static_cast<char>(width & 0xFF);
        r[97] = static_cast<char>(width >> 8);
        r[98] = 1;
        r[99] = 0;
        r[104] = 0;
        return "\x1a" + r;
    };
    const struct {
        const char* name;
        std::string tail;
        std::vector<std::string> questions;
        int width = 80;     // the canvas's
        int fallback = 80;  // the width asked for where the record gives none the canvas takes
    } cases[] = {
        {"ANSi of 80 columns", record(1, 1, 80), {}},
        {"ANSi, width not given", record(1, 1, 0), {}},
        {"ANSi of 160 columns", record(1, 1, 160), {}, 160},
        {"ASCII of 132 columns", record(1, 0, 132), {}, 132},
        {"ANSi of 1 column", record(1, 1, 1), {}, 1},
        {"ANSi of 255 columns", record(1, 1, 255), {}, 255},
        {"ANSi of 256 columns", record(1, 1, 256), {" is 256 columns wide; it will be saved 80 wide. Replace it (Y/N)?"}},
        {"ANSi of 1000 columns, 132 asked for", record(1, 1, 1000),
         {" is 1000 columns wide; it will be saved 132 wide. Replace it (Y/N)?"}, 132, 132},
        {"RIP, its TInfo1 in pixels", record(1, 3, 640), {}},
        {"BinaryText", record(5, 80, 0),
         {" has a SAUCE record for BinaryText; it will be saved as ANSI art. Replace it (Y/N)?"}},
        {"a bitmap", record(2, 0, 640), {" has a SAUCE record for a bitmap; it will be saved as ANSI art. Replace it (Y/N)?"}},
        {"BinaryText, 160 asked for", record(5, 80, 0),
         {" has a SAUCE record for BinaryText; it will be saved as ANSI art. Replace it (Y/N)?"}, 160, 160},
        {"data type 0", record(0, 0, 0),
         {" has a SAUCE record for no data type; it will be saved as ANSI art. Replace it (Y/N)?"}},
    };
    for (const auto& c : cases) {
        test::write_file("pic.ans", "art\r\n" + c.tail);
        const auto [canvas, f] = load_canvas("pic.ans", c.fallback);
        ASSERT_TRUE(canvas.sauce.has_value()) << c.name;
        EXPECT_EQ(canvas.width, c.width) << c.name;
        EXPECT_EQ(replace_questions(f, canvas.rows), c.questions) << c.name;
        EXPECT_EQ(f.dropped_something(), !c.questions.empty()) << c.name;
    }
}

TEST(ReplaceQuestion, SaysWhatIsLost)
{
    const struct {
        LoadedFile f;
        int saved;
        const char* question;
    } cases[] = {
        {{true, 0, 0, 59, true, 0, false}, 22, " has 59 rows; 22 will be saved. Replace it (Y/N)?"},
        {{true, 0, 0, 24, true, 0, false}, 10, " has 24 rows; 10 will be saved. Replace it (Y/N)?"},
        {{true, 0, 0, 59, true, 128, true}, 22, " has 59 rows; 22 will be saved, SAUCE lost. Replace it (Y/N)?"},
        {{true, 0, 0, 59, true, 7, false}, 22,
         " has 59 rows; 22 will be saved, 7 bytes after ^Z lost. Replace it (Y/N)?"},
        {{true, 0, 0, 5, false, 128, true}, 5, ": its SAUCE record will be lost. Replace it (Y/N)?"},
        {{true, 0, 0, 5, false, 1, false}, 5, ": 1 byte after ^Z will be lost. Replace it (Y/N)?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replace_question(c.f, c.saved), c.question);
}

}  // namespace
}  // namespace tap
