// Canvas files: whole artworks loaded into a canvas as tall as they need,
// written back with blink and their SAUCE record.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ansifile/canvas.h"
#include "ansifile/sauce.h"
#include "tests/ansifile/ansifile_fixture.h"

namespace tap {
namespace {

const std::string E = "\x1b";

std::string canvas_fixture(const std::string& name)
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "canvas" / name).string();
}

// Row r of the canvas (from 1), its 80 characters.
std::string text_of(Canvas& c, int r) { return std::string(c.textrow(r - 1), 80); }
unsigned char attr_of(Canvas& c, int r, int col) { return static_cast<unsigned char>(c.attrrow(r - 1)[col - 1]); }
std::string padded(std::string s) { return s.append(80 - s.size(), ' '); }

// Every row is 80 characters ending in its NUL, as the editing loop needs.
void expect_rows_whole(Canvas& c)
{
    ASSERT_EQ(c.text.size(), static_cast<size_t>(c.rows) * ws_stride);
    ASSERT_EQ(c.attrs.size(), static_cast<size_t>(c.rows) * ws_stride);
    for (int r = 0; r < c.rows; ++r) {
        EXPECT_EQ(c.textrow(r)[80], '\0') << "row " << r;
        EXPECT_EQ(std::string(c.textrow(r), 80).find('\0'), std::string::npos) << "row " << r;
    }
}

TEST(CanvasLoad, SixtyRowsWithAbsoluteAndRelativeMoves)
{
    auto [c, f] = load_canvas(canvas_fixture("tall60.ans"));
    ASSERT_EQ(c.rows, 60);
    EXPECT_FALSE(f.rows_dropped);
    EXPECT_FALSE(c.sauce.has_value());
    expect_rows_whole(c);
    struct Row {
        int r;
        std::string text;
    };
    const Row rows[] = {
        {1, "How01"},                                // ESC[1;1H after 60 rows: the canvas top
        {2, "row02"},
        {25, "row25" + std::string(7, ' ') + "UP"},  // 5 up from row 30
        {30, "row30    ABS"},                        // ESC[30;10H
        {35, "row35" + std::string(9, ' ') + "DNUD C"},  // 10 down, s/u, C and D
        {59, "row59"},
        {60, "row60" + std::string(69, ' ') + "END"},    // f counts from the top too
    };
    for (const auto& row : rows)
        EXPECT_EQ(text_of(c, row.r), padded(row.text)) << "row " << row.r;
    for (int col = 10; col <= 12; ++col)
        EXPECT_EQ(attr_of(c, 30, col), 0x1E);
    EXPECT_EQ(attr_of(c, 25, 13), 0x07);
    EXPECT_EQ(attr_of(c, 60, 80), 0x07);  // never written: a blank in attribute 7
}

TEST(CanvasLoad, AFileEndingOnRow25IsOneScreen)
{
    Canvas c = load_canvas(canvas_fixture("row25.ans")).doc;
    ASSERT_EQ(c.rows, 25);
    EXPECT_EQ(text_of(c, 1), padded("line01"));  // nothing scrolled off
    EXPECT_EQ(text_of(c, 25), padded("line25"));
}

TEST(CanvasLoad, HeightIsTheLastRowWrittenOrTheSauceHeight)
{
    test::ScratchDir dir;
    std::string lines26;
    for (int i = 1; i <= 26; ++i)
        lines26 += "l" + std::to_string(i) + "\r\n";
    const std::string saucy_short = "art\r\n" + sauce_tail(Sauce::blank(), 5, 40);
    const std::string saucy_tall = lines26 + lines26 + sauce_tail(Sauce::blank(), 5, 30);
    struct Case {
        const char* name;
        std::string bytes;
        int rows;
    };
    const Case cases[] = {
        {"an empty file is one screen", "", 25},
        {"line ends alone are one screen", "\r\n\r\n\r\n", 25},
        {"one line", "hi\r\n", 1},
        {"26 lines", lines26, 26},
        {"26 lines, the last without its line end", lines26.substr(0, lines26.size() - 2), 26},
        {"line ends only add no row", lines26 + "\r\n\r\n\r\n", 26},
        {"blanks on black count as drawn", "hi\r\n\r\n   \r\n", 3},
        {"a NUL counts as a blank drawn", "hi\r\n\r\n\r\n" + std::string(1, '\0'), 4},
        {"a TAB alone draws nothing", "hi\r\n\t\r\n", 1},
        {"a cursor move alone adds no row", "x" + E + "[70H", 1},
        {"a write after a move does", "x" + E + "[70Hy", 70},
        {"an erase counts as a write", E + "[44m" + E + "[31H" + E + "[K", 31},
        {"80 characters on row 40 wrap, adding no row", E + "[40H" + std::string(80, '#'), 40},
        {"the SAUCE height when larger", saucy_short, 40},
        {"a SAUCE height under 25 is kept", "art\r\n" + sauce_tail(Sauce::blank(), 5, 23), 23},
        {"the drawn height when larger", saucy_tall, 52},
        {"a SAUCE height past the limit is the limit, nothing cut", "art\r\n" + sauce_tail(Sauce::blank(), 5, 20000), 9999},
        {"a clear forgets what was drawn", lines26 + lines26 + E + "[2Jtop", 1},
    };
    for (const auto& c : cases) {
        test::write_file("h.ans", c.bytes);
        auto [canvas, f] = load_canvas("h.ans");
        EXPECT_EQ(canvas.rows, c.rows) << c.name;
        EXPECT_FALSE(f.rows_dropped) << c.name;
        expect_rows_whole(canvas);
    }
}

// What ANSI art viewers draw: a NUL is a blank, TAB goes to the next tab stop
// without drawing, ESC[2J starts a blank canvas, conceal is ignored, 256-colour
// and RGB colours take the nearest VGA colour (backgrounds of the 16 with iCE
// colours), and every byte of a line is drawn.
TEST(CanvasLoad, DrawsWhatViewersDraw)
{
    test::ScratchDir dir;
    const std::string ice = sauce_tail([] {
        Sauce s = Sauce::blank();
        s.set_ice(true);
        return s;
    }(), 0, 1);
    struct Case {
        const char* name;
        std::string bytes;
        int row;
        std::string text;  // from column 1 of that row
        int col, attr;     // an attribute to check there
        std::string saved; // the art of the saved file (before any SAUCE tail), "" not checked
    };
    const Case cases[] = {
        {"NUL is a blank, the line goes on", std::string("x\0hidden", 8), 1, "x hidden", 2, 0x07, E + "[0;37;40mx hidden\r\n"},
        {"NULs in the colour in force", E + "[44mab" + std::string(2, '\0') + "cd", 1, "ab  cd", 3, 0x17, ""},
        {"TAB to the next stop, written as cells", "ab\tc", 1, "ab      c", 9, 0x07, E + "[0;37;40mab      c\r\n"},
        {"TAB does not paint", E + "[44mA\tB", 1, "A       B", 2, 0x07, ""},
        {"a clear in the middle starts a blank canvas", E + "[44mone\r\ntwo\r\n" + E + "[2Jtop", 1, "top", 4, 0x07, ""},
        {"drawing after a clear is in the colour in force", E + "[44mone\r\n" + E + "[2Jtop", 1, "top", 1, 0x17, ""},
        {"conceal is ignored", E + "[1;31;44;8mA", 1, "A", 1, 0x1C, ""},
        {"a 256-colour foreground", E + "[38;5;196mA", 1, "A", 1, 0x04, E + "[0;31;40mA\r\n"},
        {"an RGB foreground with its intensity", E + "[38;2;250;250;90mA", 1, "A", 1, 0x0E, ""},
        {"an RGB background of the 8", E + "[48;2;60;60;255mA", 1, "A", 1, 0x17, ""},
        {"an RGB background of the 16 with iCE colours", E + "[48;2;60;60;255mA" + ice, 1, "A", 1, 0x97, ""},
        {"blanks past column 80 wrap", std::string(78, 'x') + "    \r\ny", 3, "y", 1, 0x07, ""},
    };
    for (const auto& c : cases) {
        test::write_file("v.ans", c.bytes);
        Canvas canvas = load_canvas("v.ans").doc;
        ASSERT_GE(canvas.rows, c.row) << c.name;
        EXPECT_EQ(text_of(canvas, c.row), padded(c.text)) << c.name;
        EXPECT_EQ(attr_of(canvas, c.row, c.col), c.attr) << c.name;
        if (!c.saved.empty()) {
            EXPECT_EQ(canvas_image(canvas), c.saved) << c.name;
        }
    }

    // How many different colours were mapped, for the status line.
    test::write_file("m.ans", E + "[38;5;196mA" + E + "[38;2;1;2;3mB" + E + "[48;2;255;0;0mC" + E + "[31mD");
    const LoadedFile source = load_canvas("m.ans").source;
    EXPECT_EQ(source.mapped_colours, 2);
}

// Saving what a save wrote and was loaded again gives the same bytes: a
// first row blank in a colour does not open the next save in that colour.
TEST(CanvasWrite, SaveLoadSaveGivesTheSameBytes)
{
    test::ScratchDir dir;
    const std::string files[] = {
        E + "[1;33m\r\nsecond\r\n",
        E + "[1;33m   \r\nsecond\r\n",
        E + "[44m\r\n" + E + "[0mx\r\n",
        "a\r\n\r\n   \r\n",
        E + "[1;5;33;40m\r\n\r\n",
        "art\r\n" + sauce_tail(Sauce::blank(), 5, 30),
    };
    for (const auto& f : files) {
        test::write_file("s.ans", f);
        const std::string first = canvas_image(load_canvas("s.ans").doc);
        test::write_file("s.ans", first);
        EXPECT_EQ(canvas_image(load_canvas("s.ans").doc), first) << first;
    }
}

TEST(CanvasLoad, SauceRecordsWithAndWithoutComments)
{
    struct Case {
        const char* file;
        std::string title;
        size_t comments;
        bool ice;
        int rows;
        std::string row1;
        int row1_attr;
    };
    const Case cases[] = {
        {"sauce_plain.ans", "Plain Record", 0, true, 30, "Titled art", 0x1F},
        {"sauce_comments.ans", "With Comments", 2, false, 20, "first", 0x07},
        // No Ctrl-Z before it: the block and record are still not art (its
        // height 0 gives the three rows drawn).
        {"sauce_no_eof.ans", "No EOF", 2, false, 3, "first", 0x07},
    };
    for (const auto& c : cases) {
        Canvas canvas = load_canvas(canvas_fixture(c.file)).doc;
        ASSERT_TRUE(canvas.sauce.has_value()) << c.file;
        EXPECT_EQ(canvas.sauce->title(), c.title) << c.file;
        EXPECT_EQ(canvas.sauce->comments.size(), c.comments) << c.file;
        EXPECT_EQ(canvas.sauce->ice(), c.ice) << c.file;
        EXPECT_EQ(canvas.rows, c.rows) << c.file;
        EXPECT_EQ(text_of(canvas, 1), padded(c.row1)) << c.file;
        EXPECT_EQ(attr_of(canvas, 1, 1), c.row1_attr) << c.file;
        if (c.comments > 0) {
            EXPECT_EQ(canvas.sauce->comments[0], padded("First comment line").substr(0, 64)) << c.file;
            EXPECT_EQ(text_of(canvas, 3), padded("third")) << c.file;
            if (canvas.rows >= 4) {
                EXPECT_EQ(text_of(canvas, 4), padded("")) << c.file;
            }
        }
    }
}

TEST(CanvasLoad, ADamagedRecordIsIgnored)
{
    Canvas c = load_canvas(canvas_fixture("sauce_damaged.ans")).doc;
    EXPECT_FALSE(c.sauce.has_value());
    EXPECT_EQ(c.rows, 3);  // nothing after the Ctrl-Z is drawn
    EXPECT_EQ(text_of(c, 1), padded("first"));
    EXPECT_EQ(text_of(c, 3), padded("third"));
}

TEST(CanvasLoad, AFileOverTheRowLimitKeepsItsFirstRows)
{
    auto [c, cf] = load_canvas(canvas_fixture("over_limit.ans"));
    EXPECT_TRUE(cf.rows_dropped);
    ASSERT_EQ(c.rows, canvas_max_rows);
    EXPECT_EQ(text_of(c, 1), padded("top"));
    EXPECT_EQ(text_of(c, canvas_max_rows), padded("last"));

    // Line by line, past the limit: the first 9,999 rows in place.
    test::ScratchDir dir;
    std::string lines;
    for (int i = 1; i <= canvas_max_rows + 5; ++i)
        lines += std::to_string(i) + "\r\n";
    test::write_file("long.ans", lines);
    auto [l, lf] = load_canvas("long.ans");
    EXPECT_TRUE(lf.rows_dropped);
    ASSERT_EQ(l.rows, canvas_max_rows);
    EXPECT_EQ(text_of(l, 1), padded("1"));
    EXPECT_EQ(text_of(l, 5000), padded("5000"));
    EXPECT_EQ(text_of(l, canvas_max_rows), padded("9999"));
    EXPECT_EQ(lf.rows, canvas_max_rows + 5);  // the rows it really has

    // Exactly 9,999 rows is not over it.
    test::write_file("full.ans", lines.substr(0, lines.find("10000\r\n")));
    auto [f, ff] = load_canvas("full.ans");
    EXPECT_FALSE(ff.rows_dropped);
    EXPECT_EQ(f.rows, canvas_max_rows);
    EXPECT_EQ(ff.rows, canvas_max_rows);
}

// How tall a file over the limit really is, counted as it is typed: rows past
// the limit count however they are reached, a final line end adds none, and
// drawing back above the limit adds none.
TEST(CanvasLoad, AFileOverTheRowLimitCountsItsRealRows)
{
    struct Case {
        const char* name;
        std::string bytes;
        int file_rows;
    };
    const auto lines = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "x\r\n";
        return out;
    };
    const std::string at_last = "\x1b[9999H";
    const Case cases[] = {
        {"one row over", at_last + "last\r\nover\r\n", 10000},
        {"one row over, no final line end", at_last + "last\r\nover", 10000},
        {"a thousand rows over", at_last + lines(1001), 10999},
        {"blank lines past the limit, then text", at_last + "last\r\n\r\n\r\n\r\nend", 10003},
        {"back above the limit after going past it", at_last + lines(6) + "\x1b[3Aup", 10004},
        {"line ends alone past the limit", at_last + "last" + std::string(50, '\n'), 9999},
    };
    test::ScratchDir dir;
    for (const auto& k : cases) {
        test::write_file("over.ans", k.bytes);
        const auto [c, f] = load_canvas("over.ans");
        EXPECT_EQ(c.rows, canvas_max_rows) << k.name;
        EXPECT_EQ(f.rows, k.file_rows) << k.name;
        EXPECT_EQ(f.rows_dropped, k.file_rows > canvas_max_rows) << k.name;
    }
}

TEST(CanvasLoad, WhatCannotBeOpenedAsAFileIsABlankScreen)
{
    test::ScratchDir dir;
    std::filesystem::create_directory("adir.ans");
    ASSERT_EQ(mkfifo("fifo.ans", 0600), 0);
    for (const char* name : {"missing.ans", "adir.ans", "fifo.ans"}) {
        auto [c, source] = load_canvas(name);
        EXPECT_FALSE(source.known) << name;
        EXPECT_EQ(c.rows, 25) << name;
        EXPECT_FALSE(c.sauce.has_value()) << name;
        EXPECT_EQ(text_of(c, 1), padded("")) << name;
        EXPECT_EQ(attr_of(c, 1, 1), 0x07) << name;
    }
}

TEST(CanvasLoad, BrightColoursAndBlinkComeIn)
{
    test::ScratchDir dir;
    test::write_file("b.ans", E + "[0;1;5;37;44mA" + E + "[0;93;104mB");
    Canvas c = load_canvas("b.ans").doc;
    EXPECT_EQ(attr_of(c, 1, 1), 0x9F);
    EXPECT_EQ(attr_of(c, 1, 2), 0x9E);
}

// The writer: the workspace format over every row, blink as SGR 5; the last
// row drawn at least to its first cell; the opening colour that of the first
// cell written.
TEST(CanvasWrite, BytesOfSmallCanvases)
{
    auto put = [](Canvas& c, int r, const std::string& s, int attr) {
        for (size_t j = 0; j < s.size(); ++j) {
            c.textrow(r)[j] = s[j];
            c.attrrow(r)[j] = static_cast<char>(attr);
        }
    };
    const auto line_ends = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "\r\n";
        return s;
    };
    struct Case {
        const char* name;
        int rows;
        void (*fill)(Canvas&, decltype(put)&);
        std::string bytes;
    };
    const std::string open7 = E + "[0;37;40m";
    const Case cases[] = {
        {"a blank row", 1, [](Canvas&, decltype(put)&) {}, open7 + " \r\n"},
        {"a blank canvas keeps its rows", 25, [](Canvas&, decltype(put)&) {}, open7 + line_ends(24) + " \r\n"},
        {"blink adds 5", 1, [](Canvas& c, decltype(put)& p) { p(c, 0, "Hi", 0x9F); },
         E + "[1;5;37;44mHi\r\n"},
        {"a change of only the blink bit is written", 1,
         [](Canvas& c, decltype(put)& p) {
             p(c, 0, "a", 0x1E);
             p(c, 0, "", 0);
             c.textrow(0)[1] = 'b';
             c.attrrow(0)[1] = static_cast<char>(0x9E);
             for (int j = 2; j < 80; ++j)
                 c.attrrow(0)[j] = 0;
         },
         E + "[1;33;44ma" + E + "[1;5;33;44mb\r\n"},
        {"a bright colour after a blinking one resets first: 1 leaves the blink on", 1,
         [](Canvas& c, decltype(put)& p) {
             p(c, 0, "a", 0x9E);
             p(c, 0, "", 0);
             c.textrow(0)[1] = 'b';
             c.attrrow(0)[1] = 0x1E;
             c.textrow(0)[2] = 'c';
             c.attrrow(0)[2] = static_cast<char>(0x94);
             c.textrow(0)[3] = 'd';
             c.attrrow(0)[3] = 0x14;
         },
         E + "[1;5;33;44ma" + E + "[0;1;33;44mb" + E + "[0;5;31;44mc" + E + "[0;31;44md\r\n"},
        {"rows past 22 and empty rows before the last are written", 40,
         [](Canvas& c, decltype(put)& p) {
             p(c, 0, "top", 7);
             p(c, 39, "row40", 7);
         },
         open7 + "top\r\n" + line_ends(38) + "row40\r\n"},
        {"trailing blank rows are written, the last to its first cell", 5,
         [](Canvas& c, decltype(put)& p) { p(c, 0, "top", 7); }, open7 + "top\r\n" + line_ends(3) + " \r\n"},
        {"the last row's blank keeps its colour", 2,
         [](Canvas& c, decltype(put)& p) {
             p(c, 0, "top", 7);
             c.attrrow(1)[0] = 0x0E;
         },
         open7 + "top\r\n" + E + "[1;33;40m \r\n"},
        // A cell never written comes back in attribute 7: opening in its
        // colour would change the file the next time it is saved.
        {"the opening colour is the first cell written", 3,
         [](Canvas& c, decltype(put)& p) {
             p(c, 0, std::string(80, ' '), 0x0E);
             p(c, 1, "x", 0x1F);
         },
         E + "[1;37;44m\r\nx\r\n" + open7 + " \r\n"},
        {"black on black with blink closes too", 1,
         [](Canvas& c, decltype(put)& p) { p(c, 0, "x", 0x80); for (int j = 1; j < 80; ++j) c.attrrow(0)[j] = static_cast<char>(0x80); },
         E + "[0;5;30;40mx\r\n" + E + "[0;37;40m"},
    };
    for (const auto& c : cases) {
        Canvas canvas = blank_canvas(c.rows);
        c.fill(canvas, put);
        EXPECT_EQ(canvas_image(canvas), c.bytes) << c.name;
    }
}

// The width: a character file's record gives it (1 to 255 columns), else the
// one asked for; lines wrap there, moves stop there, and every row holds
// that many cells.
TEST(CanvasLoad, TheRecordOrTheAskedWidthIsWhereLinesWrap)
{
    const auto record = [](int width, int rows, char datatype = 1) {
        Sauce s = Sauce::blank(width, rows);
        s.record[94] = datatype;
        return s;
    };
    // 170 glyphs; a move right past the edge, a glyph there; a move to column
    // 200 of row 2, a glyph there; a TAB.
    const std::string wide = std::string(170, 'w') + "\r\n" + E + "[300CZ" + E + "[2;200HY\r\n\tT\r\n";
    const struct {
        const char* name;
        std::string bytes;
        int fallback;
        int width;  // the canvas's
        int rows;
        struct Cell {
            int row, col;  // from 1
            char glyph;
        };
        std::vector<Cell> cells;
    } cases[] = {
        {"a record of 160", wide + sauce_tail(record(160, 4), wide.size(), 4, 160), 80, 160, 4,
         {{1, 160, 'w'}, {2, 10, 'w'}, {2, 11, ' '}, {2, 160, 'Y'}, {3, 159, ' '}, {3, 160, 'Z'}, {4, 1, ' '},
          {4, 9, 'T'}}},
        {"a record of 160 wins over the width asked for", wide + sauce_tail(record(160, 4), wide.size(), 4, 160), 40,
         160, 4, {{1, 160, 'w'}, {2, 10, 'w'}, {2, 160, 'Y'}}},
        {"no record: the width asked for", wide, 132, 132, 4,
         {{1, 132, 'w'}, {2, 38, 'w'}, {2, 39, ' '}, {2, 132, 'Y'}, {3, 132, 'Z'}, {4, 9, 'T'}}},
        {"no record, none asked for: 80", wide, 80, 80, 4,
         {{1, 80, 'w'}, {2, 80, 'Y'}, {3, 10, 'w'}, {4, 80, 'Z'}, {4, 9, 'T'}}},
        {"a record of 1", std::string("abc\r\n") + sauce_tail(record(1, 3), 5, 3, 1), 80, 1, 3,
         {{1, 1, 'a'}, {2, 1, 'b'}, {3, 1, 'c'}}},
        {"a record of 255", std::string(300, 'q') + sauce_tail(record(255, 2), 300, 2, 255), 80, 255, 2,
         {{1, 255, 'q'}, {2, 45, 'q'}, {2, 46, ' '}}},
        {"a record of 300 is too wide: the width asked for", std::string(300, 'q') + sauce_tail(record(300, 2), 300, 2, 300), 100,
         100, 3, {{3, 100, 'q'}}},
        {"a record of width 0: the width asked for", std::string(50, 'q') + sauce_tail(record(0, 2), 50, 2, 0), 40, 40, 2,
         {{2, 10, 'q'}, {2, 11, ' '}}},
        {"a BinaryText record: the width asked for", std::string(50, 'q') + sauce_tail(record(160, 2, 5), 50, 2, 160), 40,
         40, 2, {{2, 10, 'q'}}},
    };
    test::ScratchDir dir;
    for (const auto& c : cases) {
        test::write_file("wide.ans", c.bytes);
        Canvas canvas = load_canvas("wide.ans", c.fallback).doc;
        ASSERT_EQ(canvas.width, c.width) << c.name;
        EXPECT_EQ(canvas.rows, c.rows) << c.name;
        EXPECT_TRUE(c.width == 80 || canvas.sauce.has_value()) << c.name << ": a record keeps the width";
        ASSERT_EQ(canvas.text.size(), static_cast<size_t>(canvas.rows) * static_cast<size_t>(c.width + 1)) << c.name;
        for (int r = 0; r < canvas.rows; ++r)
            EXPECT_EQ(std::string(canvas.textrow(r), static_cast<size_t>(c.width) + 1).find('\0'),
                      static_cast<size_t>(c.width))
                << c.name << ", row " << r;
        for (const auto& cell : c.cells)
            EXPECT_EQ(canvas.textrow(cell.row - 1)[cell.col - 1], cell.glyph)
                << c.name << ", row " << cell.row << " col " << cell.col;
    }
}

// Rows of another width are written that wide: a row that fills it has no
// line end (a viewer wraps there too), and the record gives the width. A
// canvas of another width than 80 always has one, made for it when the file
// had none.
TEST(CanvasWrite, RowsOfOtherWidthsAndTheirRecord)
{
    const std::string open7 = E + "[0;37;40m";
    const struct {
        const char* name;
        int width;
        std::vector<std::string> rows;
        std::string art;
    } cases[] = {
        {"40 columns", 40, {"abc", std::string(40, 'x'), ""}, open7 + "abc\r\n" + std::string(40, 'x') + " \r\n"},
        {"1 column", 1, {"a", "", "b"}, open7 + "a\r\nb"},
        {"160 columns", 160, {std::string(100, 'y'), std::string(160, 'z')}, open7 + std::string(100, 'y') + "\r\n" +
                                                                                  std::string(160, 'z')},
        {"255 columns", 255, {std::string(254, 'm') + "n"}, open7 + std::string(254, 'm') + "n"},
    };
    for (const auto& c : cases) {
        Canvas canvas = blank_canvas(static_cast<int>(c.rows.size()), c.width);
        ASSERT_TRUE(canvas.sauce.has_value()) << c.name;
        for (size_t r = 0; r < c.rows.size(); ++r)
            std::copy(c.rows[r].begin(), c.rows[r].end(), canvas.textrow(static_cast<int>(r)));
        const std::string bytes = canvas_image(canvas);
        ASSERT_EQ(bytes.substr(0, c.art.size()), c.art) << c.name;
        EXPECT_EQ(bytes.substr(c.art.size()), sauce_tail(*canvas.sauce, c.art.size(), canvas.rows, c.width)) << c.name;
        const auto back = read_sauce(bytes);
        ASSERT_TRUE(back.has_value()) << c.name;
        EXPECT_EQ(back->width(), c.width) << c.name;
        EXPECT_EQ(back->height(), canvas.rows) << c.name;
    }
    // A record that gives no width: a canvas of another width writes it.
    test::ScratchDir dir;
    test::write_file("zero.ans", std::string(50, 'q') + sauce_tail(Sauce::blank(0, 2), 50, 2, 0));
    Canvas c = load_canvas("zero.ans", 40).doc;
    ASSERT_EQ(c.width, 40);
    test::write_file("zero.ans", canvas_image(c));
    EXPECT_EQ(load_canvas("zero.ans").doc.width, 40) << "the saved record gives the width";
    EXPECT_FALSE(blank_canvas(25, 80).sauce.has_value()) << "80 columns need no record";
}

TEST(CanvasWrite, TheSauceTailFollowsWithTheCanvasHeight)
{
    Canvas c = blank_canvas(59);
    c.textrow(0)[0] = 'A';
    c.sauce = Sauce::blank();
    c.sauce->set_title("Kept");
    c.sauce->comments.push_back(std::string(64, 'c'));
    const std::string bytes = canvas_image(c);
    std::string art = E + "[0;37;40mA\r\n";
    for (int r = 2; r < 59; ++r)
        art += "\r\n";
    art += " \r\n";
    ASSERT_EQ(bytes.substr(0, art.size()), art);
    EXPECT_EQ(bytes.substr(art.size()), sauce_tail(*c.sauce, art.size(), 59));
    const auto back = read_sauce(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->title(), "Kept");
    EXPECT_EQ(back->height(), 59);
}

TEST(CanvasWrite, ArtThatEndsLikeASauceRecordComesBackWhole)
{
    // Art whose last 128 bytes begin "SAUCE00" reads as a record: without a
    // guard the reload takes them for one and loses the rows they hold.
    Canvas c = blank_canvas(30);
    const std::string record_like = "SAUCE00" + std::string(73, 'x');
    std::copy(record_like.begin(), record_like.end(), c.textrow(27));
    std::string bytes;
    for (int k = 0; k <= 80; ++k) {
        std::fill_n(c.textrow(28), 80, ' ');
        std::fill_n(c.textrow(28), k, 'z');
        bytes = canvas_image(c);
        if (bytes.rfind("SAUCE00") + 128 == bytes.size() || bytes.back() == '\x1a')
            break;
    }
    EXPECT_EQ(bytes.back(), '\x1a');

    test::ScratchDir dir;
    { std::ofstream("art.ans", std::ios::binary) << bytes; }
    Canvas back = load_canvas("art.ans").doc;
    EXPECT_FALSE(back.sauce.has_value());
    ASSERT_EQ(back.rows, 30);  // every row, the blank last one too
    for (int r : {27, 28})
        EXPECT_EQ(std::string(back.textrow(r), 80), std::string(c.textrow(r), 80)) << "row " << r;
}

// A glyph the canvas loader draws as itself: not TAB, which moves the cursor.
char canvas_char(std::mt19937& rng)
{
    for (;;)
        if (const char ch = test::random_char(rng); ch != '\t')
            return ch;
}

// Rows of every kind: empty, full, short, all blank, ending in blanks; runs
// of one attribute, blink included, some on black.
void random_canvas(Canvas& c, std::mt19937& rng)
{
    unsigned char attr = static_cast<unsigned char>(rng());
    for (int r = 0; r < c.rows; ++r) {
        const int kind = static_cast<int>(rng() % 8);
        const int len = kind == 0 ? 0 : kind <= 2 ? c.width : static_cast<int>(rng() % static_cast<unsigned>(c.width)) + 1;
        const int tail = rng() % 3 == 0 ? static_cast<int>(rng() % 12) : 0;
        for (int j = 0; j < len; ++j) {
            if (rng() % 4 == 0)
                attr = rng() % 3 == 0 ? static_cast<unsigned char>(rng() & 0x8F) : static_cast<unsigned char>(rng());
            const bool blank = kind == 3 || j >= len - tail || rng() % 4 == 0;
            c.textrow(r)[j] = blank ? ' ' : canvas_char(rng);
            c.attrrow(r)[j] = static_cast<char>(attr);
        }
    }
}

// Each row's length once the blanks on black are dropped from its end.
int trimmed(Canvas& c, int r)
{
    int len = c.width;
    while (len > 0 && c.textrow(r)[len - 1] == ' ' && (c.attrrow(r)[len - 1] & 0x70) == 0)
        --len;
    return len;
}

std::string random_text(std::mt19937& rng, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char>(' ' + rng() % 95));
    return s;
}

// At every width a canvas can have, the narrowest and widest too; a canvas
// of another width than 80 has a record that gives it.
TEST(CanvasRoundTrip, SeededRandomCanvasesComeBackCellForCell)
{
    test::ScratchDir dir;
    std::mt19937 rng(20261220);
    constexpr int widths[] = {80, 1, 40, 132, 160, 255};
    for (int round = 0; round < 48; ++round) {
        const int rows = round < 4 ? 25 + round : 25 + static_cast<int>(rng() % 576);
        const int width = widths[round % std::size(widths)];
        Canvas c = blank_canvas(rows, width);
        ASSERT_EQ(c.sauce.has_value(), width != 80);
        random_canvas(c, rng);
        if (round % 2 == 0) {
            c.sauce = Sauce::blank(width);
            c.sauce->set_title(random_text(rng, rng() % 36));
            c.sauce->set_author(random_text(rng, rng() % 21));
            c.sauce->set_group(random_text(rng, rng() % 21));
            c.sauce->set_ice(rng() % 2 == 0);
            for (size_t i = 0; i < 22; ++i)
                c.sauce->record[106 + i] = static_cast<char>(rng());  // the font name, any bytes
            for (int n = static_cast<int>(rng() % 4); n > 0; --n)
                c.sauce->comments.push_back(random_text(rng, 64));
        }
        const std::string bytes = canvas_image(c);
        test::write_file("rt.ans", bytes);
        Canvas back = load_canvas("rt.ans").doc;

        const std::string what =
            "round " + std::to_string(round) + ", " + std::to_string(rows) + " rows of " + std::to_string(width);
        ASSERT_EQ(back.rows, rows) << what;
        ASSERT_EQ(back.width, width) << what;
        for (int r = 0; r < back.rows; ++r) {
            // The last row is written at least to its first cell.
            const int len = r == rows - 1 ? std::max(trimmed(c, r), 1) : trimmed(c, r);
            for (int j = 0; j < width; ++j) {
                const bool kept = j < len;
                const char want_ch = kept ? c.textrow(r)[j] : ' ';
                const char want_attr = kept ? c.attrrow(r)[j] : 0x07;
                ASSERT_EQ(back.textrow(r)[j], want_ch) << what << ", row " << r << " col " << j;
                ASSERT_EQ(back.attrrow(r)[j], want_attr) << what << ", row " << r << " col " << j;
            }
        }
        ASSERT_EQ(back.sauce.has_value(), c.sauce.has_value()) << what;
        if (!c.sauce)
            continue;
        // Every field as it was; size, width, height and count up to date.
        const size_t art = bytes.size() - 1 - sauce_bytes(*c.sauce);
        for (size_t i = 0; i < sauce_record_bytes; ++i) {
            if ((i >= 90 && i < 94) || (i >= 96 && i < 100) || i == 104)
                continue;
            ASSERT_EQ(back.sauce->record[i], c.sauce->record[i]) << what << ", record byte " << i;
        }
        const auto le = [&](size_t at, int n) {
            unsigned long v = 0;
            for (int k = n - 1; k >= 0; --k)
                v = v << 8 | static_cast<unsigned char>(back.sauce->record[at + static_cast<size_t>(k)]);
            return v;
        };
        EXPECT_EQ(le(90, 4), art) << what;
        EXPECT_EQ(le(96, 2), static_cast<unsigned long>(width)) << what;
        EXPECT_EQ(le(98, 2), static_cast<unsigned long>(rows)) << what;
        EXPECT_EQ(le(104, 1), c.sauce->comments.size()) << what;
        EXPECT_EQ(back.sauce->comments, c.sauce->comments) << what;
        EXPECT_EQ(back.sauce->title(), c.sauce->title()) << what;
    }
}

}  // namespace
}  // namespace tap
