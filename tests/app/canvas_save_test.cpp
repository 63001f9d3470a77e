// What a canvas save keeps and what the question before replacing the loaded
// file is told.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "ansifile/canvas.h"
#include "ansifile/loadedfile.h"
#include "ansifile/workspace.h"
#include "ansifile/writer.h"
#include "app/canvassave.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

TEST(CanvasSave, RowsKeptUpToTheLastThatIsNotBlankOnBlack)
{
    const struct {
        const char* name;
        std::function<void(Canvas&)> change;
        int kept;
    } cases[] = {
        {"a blank canvas", [](Canvas&) {}, 0},
        {"a letter on row 31", [](Canvas& c) { c.textrow(30)[79] = 'x'; }, 31},
        {"a blue blank on row 41", [](Canvas& c) { c.attrrow(40)[0] = 0x10; }, 41},
        {"a bright blank on black is blank", [](Canvas& c) { c.attrrow(40)[0] = 0x0F; }, 0},
        {"a SAUCE record keeps every row", [](Canvas& c) { c.sauce = Sauce::blank(); }, 60},
    };
    for (const auto& k : cases) {
        Canvas c = blank_canvas(60);
        k.change(c);
        EXPECT_EQ(rows_kept(c), k.kept) << k.name;
    }
}

TEST(CanvasSave, OnlyACutShortLoadAsksBeforeReplacingItsFile)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tap_canvas_source_" + std::to_string(getpid()) + ".ans");
    std::ofstream(path) << "art\r\n";
    Canvas c = blank_canvas(40);
    LoadedFile whole = canvas_source(path.string(), c);
    EXPECT_TRUE(whole.known);
    EXPECT_FALSE(whole.dropped_something());
    c.truncated = true;
    LoadedFile cut = canvas_source(path.string(), c);
    EXPECT_TRUE(cut.dropped_something());
    EXPECT_GT(cut.rows, canvas_max_rows);
    EXPECT_FALSE(canvas_source("", c).known);

    // The question gives the rows the file really has, whatever they are.
    Canvas tall = blank_canvas(canvas_max_rows);
    tall.sauce = Sauce::blank();  // every row is kept
    tall.truncated = true;
    for (const int real : {canvas_max_rows + 1, 10004, 250000}) {
        tall.file_rows = real;
        EXPECT_EQ(replace_question(canvas_source(path.string(), tall), rows_kept(tall)),
                  " has " + std::to_string(real) + " rows; 9999 will be saved. Replace it (Y/N)?");
    }

    std::ofstream(path, std::ios::binary) << "art\r\n\x1a" << "not a record";
    c.truncated = false;
    EXPECT_EQ(canvas_source(path.string(), c).after_ctrl_z, 12);  // bytes the canvas does not keep
    std::ofstream(path, std::ios::binary) << "art\r\n\x1a";
    EXPECT_FALSE(canvas_source(path.string(), c).dropped_something());
    std::filesystem::remove(path);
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
        const LoadedFile source = canvas_source(infname, c);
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
            keys.ctrl('y');  // back at the name: a blank name saves nothing
        savecanvas(c, source);
        EXPECT_EQ(keys.keys_left(), 0u) << answer;
        EXPECT_NE(asked, "") << answer;
        std::ifstream in(logo, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(now, answer == 'Y' ? canvas_image(c) : "ART\r\n") << answer;
        EXPECT_EQ(saveoutcome.saved, answer == 'Y') << answer;
    }
    infname.clear();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tap
