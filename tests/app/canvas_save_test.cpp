// What a canvas save keeps and what the question before replacing the loaded
// file is told.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "ansifile/canvas.h"
#include "ansifile/encoder.h"
#include "ansifile/loadedfile.h"
#include "ansifile/sauce.h"
#include "ansifile/workspace.h"
#include "saving/writer.h"
#include "app/canvassave.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

// Every row is saved, trailing blank ones too; a canvas of blanks on black is
// still empty for the emergency save.
TEST(CanvasSave, EveryRowIsKeptAndOnlyBlanksOnBlackAreEmpty)
{
    const struct {
        const char* name;
        std::function<void(Canvas&)> change;
        bool empty;
    } cases[] = {
        {"a blank canvas", [](Canvas&) {}, true},
        {"a letter on row 31", [](Canvas& c) { c.textrow(30)[79] = 'x'; }, false},
        {"a blue blank on row 41", [](Canvas& c) { c.attrrow(40)[0] = 0x10; }, false},
        {"a bright blank on black is blank", [](Canvas& c) { c.attrrow(40)[0] = 0x0F; }, true},
        {"a SAUCE record alone", [](Canvas& c) { c.sauce = Sauce::blank(); }, true},
    };
    for (const auto& k : cases) {
        Canvas c = blank_canvas(60);
        k.change(c);
        EXPECT_EQ(rows_kept(c), 60) << k.name;
        EXPECT_EQ(canvas_empty(c), k.empty) << k.name;
    }
}

// A scratch directory of the test's own, removed at the end.
class TempDir {
public:
    TempDir()
        : dir(std::filesystem::temp_directory_path() /
              ("tap_canvas_save_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~TempDir() { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    const std::filesystem::path dir;
};

std::string read_back(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the load records for the question before a save over its file: which
// file it was, and only what the canvas does not hold of it.
TEST(CanvasSave, OnlyACutShortLoadAsksBeforeReplacingItsFile)
{
    const TempDir dir;
    const std::string path = dir.file("pic.ans", "art\r\n");
    const LoadedFile whole = load_canvas(path).source;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(whole.known);
    EXPECT_EQ(whole.dev, st.st_dev);
    EXPECT_EQ(whole.ino, st.st_ino);
    EXPECT_FALSE(whole.dropped_something());

    // A file taller than a canvas: the question gives the rows it really
    // has, whatever they are (a letter on every row from row 9999 down).
    for (const int real : {canvas_max_rows + 1, 10004, 250000}) {
        std::string bytes = "\x1b[9999H";
        for (int r = canvas_max_rows; r <= real; ++r)
            bytes += "x\n";
        const auto [tall, cut] = load_canvas(dir.file("tall.ans", bytes));
        EXPECT_TRUE(cut.dropped_something()) << real;
        EXPECT_EQ(replace_question(cut, rows_kept(tall)),
                  " has " + std::to_string(real) + " rows; 9999 will be saved. Replace it (Y/N)?");
    }

    // Bytes after the Ctrl-Z that ended the art: the SAUCE tail is kept,
    // anything else there is lost.
    const std::string art = "art\r\n";
    const std::string tail = sauce_tail(Sauce::blank(), art.size(), 25);
    const struct {
        const char* what;
        std::string bytes;
        long long lost;
    } tails[] = {
        {"no Ctrl-Z", art, 0},
        {"a Ctrl-Z last", art + "\x1a", 0},
        {"bytes that are not a record", art + "\x1a" + "not a record", 12},
        {"a SAUCE tail", art + tail, 0},
        {"bytes before the SAUCE tail", art + "\x1a" + "junk" + tail, 5},
    };
    for (const auto& k : tails) {
        const LoadedFile f = load_canvas(dir.file("tail.ans", k.bytes)).source;
        EXPECT_TRUE(f.known) << k.what;
        EXPECT_EQ(f.after_ctrl_z, k.lost) << k.what;
        EXPECT_EQ(f.dropped_something(), k.lost > 0) << k.what;
    }

    for (const std::string& name : {std::string(), (dir.dir / "missing.ans").string()}) {
        const LoadedFile none = load_canvas(name).source;
        EXPECT_FALSE(none.known) << name;
        EXPECT_FALSE(none.dropped_something()) << name;
    }
}

// The question asks about the file as it was loaded: what happens to it on
// disk between the load and the save does not change the answer.
TEST(CanvasSave, TheQuestionIsAboutTheFileAsLoaded)
{
    const std::string lost = ": 12 bytes after ^Z will be lost. Replace it (Y/N)?";
    const std::string other = " exists and is not the file loaded. Replace it (Y/N)?";
    const struct {
        const char* what;
        std::string loaded;
        std::function<void(const TempDir&, const std::string&)> meanwhile;
        std::string asks;  // "" for no question
    } cases[] = {
        {"its extra bytes are gone", "art\r\n\x1anot a record",
         [](const TempDir& d, const std::string&) { d.file("pic.ans", "art\r\n"); }, lost},
        {"extra bytes appear", "art\r\n",
         [](const TempDir& d, const std::string&) { d.file("pic.ans", "art\r\n\x1anot a record"); }, ""},
        {"it grows past the canvas limit", "art\r\n",
         [](const TempDir& d, const std::string&) { d.file("pic.ans", std::string(20000, '\n') + "x"); }, ""},
        {"another file takes its name", "art\r\n",
         [](const TempDir& d, const std::string& path) {
             std::filesystem::rename(d.file("new.ans", "art\r\n"), path);
         },
         other},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const TempDir dir;
        infname = dir.file("pic.ans", k.loaded);
        auto [c, source] = load_canvas(infname);
        c.textrow(0)[0] = 'X';
        k.meanwhile(dir, infname);

        test::clear_page();
        test::ScriptedHost keys;
        std::string asked;
        keys.before_read = [&](int) {
            if (test::page_row(25).find("(Y/N)?") != std::string::npos)
                asked = test::page_row(25);
        };
        keys.enter();  // the offered name, the file loaded
        if (!k.asks.empty())
            keys.key('Y');
        const std::optional<SaveOutcome> outcome = savecanvas(c, infname, source, true);
        EXPECT_TRUE(outcome.has_value());
        EXPECT_EQ(keys.keys_left(), 0u);
        if (k.asks.empty()) {
            EXPECT_EQ(asked, "");
        } else {
            EXPECT_NE(asked.find(k.asks), std::string::npos) << asked;  // after the name, shortened to fit
        }
        EXPECT_TRUE(outcome && outcome->saved);
        EXPECT_EQ(read_back(infname), canvas_image(c));
    }
    infname.clear();
}

// A canvas started on "DIR/./logo", not there, offers DIR/./logo, which
// saves as DIR/./logo.ans: when that file is there the save asks first, as
// in the default mode.
TEST(CanvasSave, AsksBeforeTheOfferedNameReplacesAnotherFile)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tap_canvas_guard_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path logo = dir / "logo.ans";
    const std::string question = " exists and is not the file loaded. Replace it (Y/N)?";
    Canvas c = blank_canvas(25);
    c.textrow(0)[0] = 'x';
    for (const char answer : {'n', 'Y'}) {
        std::ofstream(logo, std::ios::binary) << "ART\r\n";
        infname = (dir / "./logo").string();
        const LoadedFile source = load_canvas(infname).source;
        EXPECT_FALSE(source.known);
        test::clear_page();
        test::ScriptedHost keys;
        std::string asked;
        keys.before_read = [&](int) {
            if (test::page_row(25).find(question) != std::string::npos)
                asked = test::page_row(25);
        };
        keys.enter().key(answer);
        if (answer != 'Y')
            keys.ctrl('y').key('Y');  // back at the name: leave without saving
        const std::optional<SaveOutcome> outcome = savecanvas(c, infname, source, true);
        EXPECT_TRUE(outcome.has_value());
        EXPECT_EQ(keys.keys_left(), 0u) << answer;
        EXPECT_NE(asked, "") << answer;
        std::ifstream in(logo, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(now, answer == 'Y' ? canvas_image(c) : "ART\r\n") << answer;
        EXPECT_EQ(outcome && outcome->saved, answer == 'Y') << answer;
    }
    infname.clear();
    fs::remove_all(dir);
}


// Glyphs whose bytes viewers act on (○ TAB, ◙ line feed, ♪ CR, → end of file,
// ← ESC) cannot be kept in a file: the canvas writes look-alikes in their
// colours, so what follows stays where it was, and a save says so first.
TEST(CanvasSave, GlyphsNoFileKeepsAreSavedAsLookAlikesAfterAQuestion)
{
    const TempDir dir;
    Canvas c = blank_canvas(3);
    const std::string row = "AB\x09\x0a\x0d\x1a\x1b" "CD";
    std::copy(row.begin(), row.end(), c.textrow(0));
    c.textrow(1)[0] = 'Z';
    for (int col = 0; col < 9; ++col)
        c.attrrow(0)[col] = 0x1E;
    EXPECT_EQ(unkept_cells(c), 5);

    // Loaded back, every cell is where it was: the five as o ◘ ♫ ► ◄ in their colours.
    const std::string path = dir.file("out.ans", canvas_image(c));
    const Canvas back = load_canvas(path).doc;
    ASSERT_EQ(back.rows, c.rows);
    EXPECT_EQ(std::string(back.textrow(0), 9), "ABo\x08\x0e\x10\x11" "CD");
    EXPECT_EQ(std::string(back.attrrow(0), 9), std::string(9, '\x1e'));
    EXPECT_EQ(back.textrow(1)[0], 'Z');

    const std::string question = ": 5 cells hold glyphs no file keeps; look-alikes saved. Save it (Y/N)?";
    EXPECT_EQ(unkept_question(c), question);
    for (const char answer : {'n', 'Y'}) {
        std::remove(path.c_str());
        infname = path;
        test::clear_page();
        test::ScriptedHost keys;
        std::string asked;
        keys.before_read = [&](int) {
            if (test::page_row(25).find("Save it (Y/N)?") != std::string::npos)
                asked = test::page_row(25);
        };
        keys.enter().key(answer);
        if (answer != 'Y')
            keys.ctrl('y').key('Y');  // back at the name: leave without saving
        const LoadedFile none;
        const std::optional<SaveOutcome> outcome = savecanvas(c, path, none, true);
        EXPECT_EQ(keys.keys_left(), 0u) << answer;
        EXPECT_NE(asked.find(question), std::string::npos) << asked;
        EXPECT_EQ(outcome && outcome->saved, answer == 'Y') << answer;
        EXPECT_EQ(std::filesystem::exists(path), answer == 'Y') << answer;
    }
    infname.clear();

    // Nothing to say when no cell holds one.
    EXPECT_EQ(unkept_question(blank_canvas(3)), "");
}

}  // namespace
}  // namespace tap
