// The exports: --export=utf8 shown by cat in a terminal is the editor's own
// screen, cell for cell; --export=png and Alt-W draw what ansilove draws of
// the saved file, pixel for pixel; both need no terminal and say what failed.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"
#include "tests/support/art_fixture.h"
#include "tests/support/command.h"
#include "tests/support/png_pixels.h"

namespace tap::e2e {
namespace {

using test::ArtCell;
using test::CommandResult;

constexpr int view_rows = 22;

// The art of every attribute, rows tall, with a SAUCE record (iCE colours or not).
void write_art(const std::filesystem::path& path, int rows, bool ice)
{
    const std::string art = test::cell_art(rows, test::every_attribute);
    write_file(path, art + test::sauce_tail_for(art.size(), rows, ice));
}

// The editor with no terminal at all: no TERM, standard input /dev/null,
// standard output a file.
CommandResult tapestrium(const std::filesystem::path& dir, std::vector<std::string> args)
{
    args.insert(args.begin(), TAP_BINARY);
    return test::run_command({args, dir, {{"TERM", ""}, {"COLORTERM", ""}}});
}

bool blank(const std::string& glyph) { return glyph == " " || glyph == "\u00a0"; }

// The first cell where two screens differ, in glyph, background, or (where
// a glyph shows ink) foreground and blink; "" when none does.
std::string difference(const Session& a, int a_row, const Session& b, int b_row)
{
    for (int col = 1; col <= Session::kCols; ++col) {
        const std::string where = "row " + std::to_string(a_row) + " / " + std::to_string(b_row) + ", column "
                                  + std::to_string(col) + ": ";
        if (a.glyph(a_row, col) != b.glyph(b_row, col))
            return where + "glyph " + a.glyph(a_row, col) + " against " + b.glyph(b_row, col);
        if (a.bg_rgb(a_row, col) != b.bg_rgb(b_row, col))
            return where + "background " + std::to_string(a.bg_rgb(a_row, col)) + " against "
                   + std::to_string(b.bg_rgb(b_row, col));
        if (blank(a.glyph(a_row, col)))
            continue;
        if (a.fg_rgb(a_row, col) != b.fg_rgb(b_row, col))
            return where + "foreground " + std::to_string(a.fg_rgb(a_row, col)) + " against "
                   + std::to_string(b.fg_rgb(b_row, col));
        if (a.blink(a_row, col) != b.blink(b_row, col))
            return where + "blink";
    }
    return "";
}

// Rows first..first+21 of the export, as cat shows them in the terminal
// (through the pty, which turns each newline into CR LF): sed prints them
// below the shell's line, from screen row 2.
void expect_view_matches(const std::filesystem::path& dir, const std::string& text_file, const Session& editor,
                         int first)
{
    Session shown(Launch{"/usr/bin/sed",
                         {"-n", std::to_string(first) + "," + std::to_string(first + view_rows - 1) + "p", text_file},
                         dir});
    ASSERT_EQ(shown.wait_exit(), 0);
    for (int row = 1; row <= view_rows; ++row)
        ASSERT_EQ(difference(editor, row, shown, row + 1), "") << "canvas row " << first + row - 1;
}

struct DepthCase {
    const char* colors;
    bool ice;
};

TEST(Export, Utf8ShownByCatIsTheEditorsScreen)
{
    const DepthCase cases[] = {
        {"256", false}, {"256", true}, {"rgb", false}, {"rgb", true}, {"16", false}, {"16", true},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(std::string("--colors=") + c.colors + (c.ice ? ", iCE" : ", blink"));
        TempDir dir;
        write_art(dir.path() / "art.ans", 50, c.ice);
        const CommandResult out = tapestrium(dir.path(), {"--export=utf8", std::string("--colors=") + c.colors, "art.ans"});
        ASSERT_EQ(out.status, 0) << out.err;
        write_file(dir.path() / "art.txt", out.out);

        Session editor(Launch{TAP_BINARY, {"--canvas", std::string("--colors=") + c.colors, "art.ans"}, dir.path()});
        editor.wait_for([&] { return editor.shows(24, 43, "of 50"); }, "the canvas");
        editor.settle(std::chrono::milliseconds(100));
        expect_view_matches(dir.path(), "art.txt", editor, 1);

        // The next view: canvas rows 23-44.
        editor.key(VTERM_KEY_PAGEDOWN);
        editor.wait_for_text(24, 1, "Row: 23");
        editor.settle(std::chrono::milliseconds(100));
        expect_view_matches(dir.path(), "art.txt", editor, 23);
    }
}

TEST(Export, Utf8RowsEndInAResetAndANewline)
{
    TempDir dir;
    write_art(dir.path() / "art.ans", 30, true);
    const CommandResult out = tapestrium(dir.path(), {"--export=utf8", "art.ans"});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");
    size_t rows = 0;
    for (size_t at = 0; at < out.out.size();) {
        const size_t end = out.out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "the last row has no newline";
        const std::string row = out.out.substr(at, end - at);
        EXPECT_TRUE(row.ends_with("\x1b[0m")) << rows;
        EXPECT_EQ(row.find('\r'), std::string::npos) << rows;
        at = end + 1;
        ++rows;
    }
    EXPECT_EQ(rows, 30u);
    // 256 colours unless --colors says otherwise, as the editor shows them.
    EXPECT_EQ(out.out, tapestrium(dir.path(), {"--export=utf8", "--colors=256", "art.ans"}).out);
    EXPECT_NE(out.out, tapestrium(dir.path(), {"--export=utf8", "--colors", "rgb", "art.ans"}).out);
    // To a file, the same bytes.
    ASSERT_EQ(tapestrium(dir.path(), {"--export=utf8", "art.ans", "--output=art.txt"}).status, 0);
    EXPECT_EQ(read_file(dir.path() / "art.txt"), out.out);
}

// The name is taken as the loaders take it: .ans is added where the last
// part of the name has no extension, whatever dots the folders hold.
TEST(Export, TheNameIsCompletedAsTheLoadersDo)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "v1.2");
    write_art(dir.path() / "v1.2" / "x.ans", 3, false);
    const CommandResult out = tapestrium(dir.path(), {"--export=utf8", "v1.2/x"});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, tapestrium(dir.path(), {"--export=utf8", "v1.2/x.ans"}).out);
}

// Alt-W writes the canvas as it is now, before any save: the same picture
// as ansilove draws of the file then saved; --export=png of that file, with
// no terminal, draws it again.
TEST(Export, AltWAndThePngExportAreWhatAnsiloveDraws)
{
    TempDir dir;
    write_art(dir.path() / "art.ans", 40, true);
    Session s(Launch{TAP_BINARY, {"--canvas", "art.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 40"); }, "the canvas");
    s.type("Edited");
    s.wait_for_text(1, 1, "Edited");
    s.send("\x1bw");  // Alt-W
    s.wait_for_text(24, 43, "Wrote art.png");
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "art.png"));
    s.key(VTERM_KEY_DOWN);
    s.wait_for([&] { return !s.shows(24, 43, "Wrote"); }, "the note gone after the next command");
    EXPECT_TRUE(s.shows(24, 43, "of 40"));
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.type("out");
    s.key(VTERM_KEY_ENTER);
    ASSERT_EQ(s.wait_exit(), 0);

    const test::Pixels want = test::ansilove_drawing(dir.path() / "out.ans");
    ASSERT_EQ(want.error, "");
    EXPECT_EQ(want.height, 40 * 16);
    EXPECT_EQ(test::pixel_difference(test::decode_png(read_file(dir.path() / "art.png")), want), "");

    const CommandResult png = tapestrium(dir.path(), {"--export=png", "out.ans"});
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.out + png.err, "");
    EXPECT_EQ(test::pixel_difference(test::decode_png(read_file(dir.path() / "out.png")), want), "");
    // A name without a dot is the .ans file, as canvas mode opens it.
    ASSERT_EQ(tapestrium(dir.path(), {"--export", "png", "--output", "again.png", "out"}).status, 0);
    EXPECT_EQ(read_file(dir.path() / "again.png"), read_file(dir.path() / "out.png"));
}

TEST(Export, AltWSaysWhyNot)
{
    // No file name: the canvas was started blank.
    {
        TempDir dir;
        Session s(Launch{TAP_BINARY, {"--canvas"}, dir.path()});
        start_empty(s);
        s.send("\x1bw");
        s.wait_for_text(24, 43, "No PNG: no file name");
    }
    // A name the PNG cannot take: a directory is there.
    {
        TempDir dir;
        write_art(dir.path() / "art.ans", 25, false);
        std::filesystem::create_directory(dir.path() / "art.png");
        Session s(Launch{TAP_BINARY, {"--canvas", "art.ans"}, dir.path()});
        s.wait_for([&] { return s.shows(24, 43, "of 25"); }, "the canvas");
        s.send("\x1bw");
        s.wait_for_text(24, 43, "Can't create art.png");
    }
    // A directory's name (the editor started on "sub/"): no hidden
    // "sub/.png", the write fails.
    {
        TempDir dir;
        std::filesystem::create_directory(dir.path() / "sub");
        Session s(Launch{TAP_BINARY, {"--canvas", "sub/"}, dir.path()});
        s.wait_for([&] { return s.shows(24, 43, "of 25"); }, "the canvas");
        s.type("x");
        s.wait_for_text(1, 1, "x");
        s.send("\x1bw");
        s.wait_for_text(24, 43, "Can't create sub/");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "sub"));
    }
    // The default mode leaves Alt-W unbound: nothing is written.
    {
        TempDir dir;
        write_art(dir.path() / "art.ans", 25, false);
        Session s(Launch{TAP_BINARY, {"art.ans"}, dir.path()});
        wait_editing(s);
        s.send("\x1bw");
        s.type("x");
        s.wait_for_text(1, 1, "x");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "art.png"));
    }
}

// The glyphs of a row of the UTF-8 export: its text without the SGR
// sequences, counted in code points.
int glyphs_in(const std::string& row)
{
    int n = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '\x1b') {
            i = row.find('m', i);
            continue;
        }
        n += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
    }
    return n;
}

// Both exports are as wide as the canvas: a record's width, or --width for
// a file without one.
TEST(Export, BothExportsAreAsWideAsTheCanvas)
{
    const struct {
        const char* name;
        int cols;        // of the art
        bool record;     // a record gives the width
        std::vector<std::string> width;  // the option, if any
    } cases[] = {
        {"a record of 132 columns", 132, true, {}},
        {"a record of 160 columns wins over --width", 160, true, {"--width=40"}},
        {"no record, --width=40", 40, false, {"--width=40"}},
        {"no record, --width 1", 1, false, {"--width", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string art = test::cell_art(6, test::every_attribute, c.cols);
        if (c.record)
            art += test::sauce_tail_for(art.size(), 6, false, c.cols);
        write_file(dir.path() / "art.ans", art);
        std::vector<std::string> args = {"--export=utf8", "art.ans"};
        args.insert(args.end(), c.width.begin(), c.width.end());
        const CommandResult out = tapestrium(dir.path(), args);
        ASSERT_EQ(out.status, 0) << out.err;
        int rows = 0;
        for (size_t at = 0; at < out.out.size(); ++rows) {
            const size_t end = out.out.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            EXPECT_EQ(glyphs_in(out.out.substr(at, end - at)), c.cols) << "row " << rows;
            at = end + 1;
        }
        EXPECT_EQ(rows, 6);

        args[0] = "--export=png";
        ASSERT_EQ(tapestrium(dir.path(), args).status, 0);
        const test::Pixels png = test::decode_png(read_file(dir.path() / "art.png"));
        ASSERT_EQ(png.error, "");
        EXPECT_EQ(png.width, c.cols * 8);
        EXPECT_EQ(png.height, 6 * 16);
    }
}

struct Failure {
    std::vector<std::string> args;
    int status;
    std::string message;  // the start of what standard error says
};

TEST(Export, FailuresSayWhatAndExitNonZero)
{
    TempDir dir;
    write_art(dir.path() / "art.ans", 25, false);
    std::filesystem::create_directory(dir.path() / "adir.ans");
    const Failure cases[] = {
        {{"--export=png", "missing.ans"}, 1, "tapestrium: can't read missing.ans: No such file or directory\n"},
        {{"--export=utf8", "missing"}, 1, "tapestrium: can't read missing.ans: No such file or directory\n"},
        {{"--export=png", "adir.ans"}, 1, "tapestrium: can't read adir.ans: not a regular file\n"},
        {{"--export=png", "art.ans", "--output=art.ans"}, 1, "tapestrium: won't write the export over art.ans"},
        {{"--export=utf8", "art.ans", "--output=nodir/x.txt"}, 1, "tapestrium: can't create nodir/x.txt\n"},
        {{"--export=png"}, 2, "tapestrium: --export needs a FILE to export\n"},
        {{"--export=jpeg", "art.ans"}, 2, "tapestrium: --export takes png or utf8, not 'jpeg'\n"},
        {{"--output=x.png", "art.ans"}, 2, "tapestrium: --output goes with --export\n"},
        {{"--export=png", "--width=256", "art.ans"}, 2,
         "tapestrium: --width takes a number of columns from 1 to 255, not '256'\n"},
    };
    for (const Failure& f : cases) {
        std::string line;
        for (const std::string& a : f.args)
            line += a + " ";
        const CommandResult r = tapestrium(dir.path(), f.args);
        EXPECT_EQ(r.status, f.status) << line;
        EXPECT_TRUE(r.err.starts_with(f.message)) << line << "\n" << r.err;
        EXPECT_EQ(r.out, "") << line;
    }
    EXPECT_EQ(read_file(dir.path() / "art.ans").substr(0, 4), "\x1b[0;") << "the art is as it was";
}

// Without a terminal, everything but the exports stops as before.
TEST(Export, WithoutATerminalTheEditorStillRefuses)
{
    TempDir dir;
    const CommandResult r = tapestrium(dir.path(), {"--canvas", "art.ans"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tapestrium: standard input and output must be a terminal\n");
    const CommandResult bad = tapestrium(dir.path(), {"--bogus"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "tapestrium: unknown option '--bogus'\nTry 'tapestrium --help'.\n");
    const CommandResult help = tapestrium(dir.path(), {"-ch"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: tapestrium")) << help.out;
}

}  // namespace
}  // namespace tap::e2e
