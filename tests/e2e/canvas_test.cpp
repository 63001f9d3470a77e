// Canvas mode through a real terminal: a tall file with a SAUCE record is
// loaded, scrolled to its bottom, edited there and across two views, and
// saved; the saved file, rendered by libvterm, is the picture plus the edits.
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <csignal>

#include <gtest/gtest.h>
#include <vterm.h>

#include "tests/e2e/support/files.h"
#include "tests/e2e/support/pc_colour.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

constexpr int art_rows = 59;

std::string art_row(int r)  // r from 1
{
    std::array<char, 32> t{};
    std::snprintf(t.data(), t.size(), "Row %02d of the art", r);
    return t.data();
}

void put16(std::string& rec, size_t at, int v)
{
    rec[at] = static_cast<char>(v & 0xFF);
    rec[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// A SAUCE record as ANSI art carries it: ID and version, 35-byte title,
// 20-byte author and group, date, file size, an ANSi character file of 80
// columns and art_rows rows.
std::string sauce_record(size_t art_bytes)
{
    std::string rec(128, '\0');
    const auto field = [&](size_t at, size_t len, std::string_view v) {
        rec.replace(at, len, std::string(v) + std::string(len - v.size(), ' '));
    };
    rec.replace(0, 7, "SAUCE00");
    field(7, 35, "Night City");
    field(42, 20, "someone");
    field(62, 20, "crew");
    rec.replace(82, 8, "20261220");
    rec[90] = static_cast<char>(art_bytes & 0xFF);
    rec[91] = static_cast<char>((art_bytes >> 8) & 0xFF);
    rec[94] = 1;  // character data
    rec[95] = 1;  // ANSi
    put16(rec, 96, 80);
    put16(rec, 98, art_rows);
    return rec;
}

std::string tall_art()
{
    std::string art;
    for (int r = 1; r <= art_rows; ++r)
        art += art_row(r) + "\r\n";
    return art + '\x1a' + sauce_record(art.size());
}

// The saved art (up to its Ctrl-Z) rendered by libvterm on a screen tall
// enough to hold it: what an ANSI art viewer shows.
class Rendered {
public:
    explicit Rendered(std::string_view art) : vt_(vterm_new(rows, 80), vterm_free)
    {
        vterm_set_utf8(vt_.get(), 0);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_reset(screen_, 1);
        vterm_input_write(vt_.get(), art.data(), art.size());
    }
    static constexpr int rows = art_rows + 3;

    std::string text(int row, int col, int n) const  // from 1
    {
        std::string out;
        for (int c = col; c < col + n; ++c) {
            const VTermScreenCell cell = at(row, c);
            out += cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
        }
        return out;
    }
    std::pair<int, int> colours(int row, int col) const  // PC fg, bg
    {
        VTermScreenCell cell = at(row, col);
        const auto pc = [&](VTermColor c, int fallback) {
            if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c))
                return fallback;
            return pc_from_ansi(c.indexed.idx);
        };
        int fg = pc(cell.fg, 7);
        if (cell.attrs.bold && fg < 8)
            fg += 8;
        return {fg, pc(cell.bg, 0)};
    }

private:
    VTermScreenCell at(int row, int col) const
    {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
        return cell;
    }
    std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
    VTermScreen* screen_ = nullptr;
};

TEST(CanvasMode, TallArtIsEditedAnywhereAndSavedWithItsSauce)
{
    TempDir dir;
    {
        std::ofstream(dir.path() / "art.ans", std::ios::binary) << tall_art();
    }
    Session s(Launch{TAP_BINARY, {"--canvas", "art.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 59") && s.shows(1, 1, art_row(1)); }, "the canvas's first view");

    // To the bottom: the view shows rows 38-59.
    s.ctrl('q');
    s.type("c");
    s.wait_for([&] { return s.shows(24, 1, "Row: 59") && s.shows(22, 1, art_row(59)); }, "the canvas's last row");
    EXPECT_TRUE(s.shows(1, 1, art_row(38)));
    s.type("END");  // over the start of the last row
    s.wait_for_text(22, 1, "END 59 of the art");

    // A rectangle from row 1 to row 26, two views apart, in yellow on red.
    s.ctrl('q');
    s.type("r");
    s.wait_for([&] { return s.shows(24, 1, "Row:  1  Col:  4") && s.shows(1, 1, art_row(1)); }, "the first row again");
    s.key(VTERM_KEY_HOME);
    s.wait_for_text(24, 1, "Row:  1  Col:  1");
    s.fkey(5);
    s.wait_for_text(13, 5, "\u2551  Selection (xx) ?");
    s.type("4E");
    s.wait_for([&] { return !s.shows(13, 5, "\u2551  Selection"); }, "the colour picker closing");
    s.fkey(3);
    s.key(VTERM_KEY_PAGEDOWN);
    s.wait_for([&] { return s.shows(24, 1, "Row: 23") && s.shows(1, 1, art_row(23)); }, "the next view");
    for (int i = 0; i < 3; ++i)
        s.key(VTERM_KEY_DOWN);
    for (int i = 0; i < 4; ++i)
        s.key(VTERM_KEY_RIGHT);
    s.wait_for_text(24, 1, "Row: 26  Col:  5");
    s.fkey(3);
    s.wait_for([&] { return s.shows(24, 1, "Row:  1  Col:  1") && s.bg(22, 5) == 4; }, "the painted first view");
    for (int row = 1; row <= 22; ++row) {
        EXPECT_EQ(s.fg(row, 1), 14) << row;
        EXPECT_EQ(s.bg(row, 5), 4) << row;
        EXPECT_EQ(s.bg(row, 6), 0) << row;
    }

    // Save under a new name, typed over the offered one.
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.type("out");
    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);

    const std::string saved = read_file(dir.path() / "out.ans");
    const size_t eof = saved.find('\x1a');
    ASSERT_NE(eof, std::string::npos);
    const Rendered shown(std::string_view(saved).substr(0, eof));
    for (int r = 1; r <= art_rows; ++r) {
        const std::string want = r == art_rows ? "END 59 of the art" : art_row(r);
        ASSERT_EQ(shown.text(r, 1, static_cast<int>(want.size()) + 2), want + "  ") << r;
        const std::pair<int, int> painted{14, 4}, plain{7, 0};
        ASSERT_EQ(shown.colours(r, 5), r <= 26 ? painted : plain) << r;
        ASSERT_EQ(shown.colours(r, 6), plain) << r;
    }
    EXPECT_EQ(shown.text(art_rows + 1, 1, 10), std::string(10, ' '));

    ASSERT_GE(saved.size(), eof + 1 + 128);
    const std::string record = saved.substr(saved.size() - 128);
    EXPECT_EQ(saved.size(), eof + 1 + 128);  // no comment block was there, none is added
    EXPECT_EQ(record.substr(0, 7), "SAUCE00");
    EXPECT_EQ(record.substr(7, 35), "Night City" + std::string(25, ' '));
    EXPECT_EQ(record.substr(42, 20), "someone" + std::string(13, ' '));
    EXPECT_EQ(static_cast<unsigned char>(record[98]) | static_cast<unsigned char>(record[99]) << 8, art_rows);
    const size_t size_field = static_cast<unsigned char>(record[90]) | static_cast<unsigned char>(record[91]) << 8
                              | static_cast<unsigned char>(record[92]) << 16;
    EXPECT_EQ(size_field, eof);
}

// Blink art without a SAUCE record: Alt-I shows bit 7 as a bright background
// and gives the file a record with the iCE flag; Alt-S fills in its title.
// A file taller than a canvas: the first rows load, the status line says it
// was cut, and saving over it asks first with the height the file really has.
TEST(CanvasMode, AFileOverTheRowLimitAsksWithItsRealHeight)
{
    TempDir dir;
    {
        std::ofstream out(dir.path() / "tall.ans", std::ios::binary);
        for (int r = 1; r <= 10004; ++r)
            out << "line " << r << "\r\n";
    }
    Session s(Launch{TAP_BINARY, {"--canvas", "tall.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 9999") && s.shows(24, 51, "cut at 9999 rows"); }, "the cut note");
    s.ctrl('q');
    s.type("c");
    s.wait_for([&] { return s.shows(24, 1, "Row:9999") && s.shows(22, 1, "line 9999 "); }, "the last row kept");

    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.key(VTERM_KEY_ENTER);
    const std::string question = "tall.ans has 10004 rows; 9999 will be saved. Replace it (Y/N)?";
    s.wait_for([&] { return s.row_text(25).find(question) != std::string::npos; }, "the replace question");
    s.type("y");
    EXPECT_EQ(s.wait_exit(), 0);
    const std::string saved = read_file(dir.path() / "tall.ans");
    EXPECT_NE(saved.find("line 9999"), std::string::npos);
    EXPECT_EQ(saved.find("line 10000"), std::string::npos);
}

// F1 in canvas mode: the first page says what PgUp, PgDn and ^Z do on a
// canvas, the second lists the canvas keys, the third the block, mouse and
// brush keys, and the canvas is back after.
TEST(CanvasMode, HelpPagesSayWhatTheKeysDoOnACanvas)
{
    TempDir dir;
    {
        std::ofstream(dir.path() / "art.ans", std::ios::binary) << tall_art();
    }
    Session s(Launch{TAP_BINARY, {"--canvas", "art.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 59") && s.shows(1, 1, art_row(1)); }, "the canvas");
    s.fkey(1);
    s.wait_for_text(2, 10, "Cursor Movement:");
    EXPECT_TRUE(s.shows(11, 35, "PgUp, ^r - move up a view   ")) << s.row_text(11);
    EXPECT_TRUE(s.shows(12, 35, "PgDn, ^c - move down a view   ")) << s.row_text(12);
    EXPECT_TRUE(s.shows(18, 35, "^z - blank the entire canvas  ")) << s.row_text(18);
    EXPECT_TRUE(s.shows(24, 5, "Press any key for the canvas mode keys...")) << s.row_text(24);
    s.type(" ");
    s.wait_for_text(2, 10, "Canvas Mode:");
    EXPECT_TRUE(s.shows(21, 10, "End, ^w - ask for the output name, save the canvas and exit")) << s.row_text(21);
    EXPECT_TRUE(s.shows(22, 12, "at the name: Esc - back to editing, ^y - leave without saving")) << s.row_text(22);
    EXPECT_TRUE(s.shows(24, 5, "Press any key for the drawing keys...")) << s.row_text(24);
    s.type(" ");
    s.wait_for_text(2, 10, "Drawing in Colour, Glyph Sets and Undo:");
    EXPECT_TRUE(s.shows(8, 10, "Alt-1 ... Alt-0 - glyph 1-10 of the set on row 25, and move on")) << s.row_text(8);
    EXPECT_TRUE(s.shows(14, 10, "Alt-R, Shift-F4 - redo the step undone")) << s.row_text(14);
    EXPECT_TRUE(s.shows(24, 5, "Press any key for the block, mouse and brush keys...")) << s.row_text(24);
    s.type(" ");
    s.wait_for_text(2, 10, "Blocks, the Mouse and the Half-Block Brush:");
    EXPECT_TRUE(s.shows(4, 10, "Alt-B - mark a block: at one corner, then at the other")) << s.row_text(4);
    EXPECT_TRUE(s.shows(16, 10, "Alt-D - half-block brush on/off: Up/Down by half a row,")) << s.row_text(16);
    s.type(" ");
    s.wait_for_text(1, 1, art_row(1));
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.type("copy");
    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);
}

TEST(CanvasMode, IceColoursAndANewSauceRecordAreShownAndSaved)
{
    TempDir dir;
    {
        std::ofstream(dir.path() / "ice.ans", std::ios::binary) << "\x1b[1;5;37;44mBLINK\x1b[0m plain\r\n";
    }
    Session s(Launch{TAP_BINARY, {"-c", "ice.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 1") && s.shows(1, 1, "BLINK plain"); }, "the canvas");
    EXPECT_TRUE(s.blink(1, 1));
    EXPECT_EQ(s.bg(1, 1), 1);
    EXPECT_EQ(s.fg(1, 1), 15);

    s.send("\x1bi");  // Alt-I
    s.wait_for([&] { return !s.blink(1, 1) && s.bg(1, 1) == 9; }, "a bright blue background instead of blink");
    EXPECT_EQ(s.fg(1, 1), 15);
    EXPECT_EQ(s.bg(1, 7), 0);

    s.send("\x1bs");  // Alt-S
    s.wait_for_text(11, 13, "Title:");
    s.type("Glow");
    s.key(VTERM_KEY_ENTER);
    s.key(VTERM_KEY_ENTER);
    s.key(VTERM_KEY_ENTER);
    s.wait_for([&] { return s.row_text(11).find("Title") == std::string::npos; }, "the panel closing");
    EXPECT_EQ(s.bg(1, 1), 9);

    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.type("glow");
    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);

    const std::string saved = read_file(dir.path() / "glow.ans");
    ASSERT_NE(saved.find("\x1b[1;5;37;44mBLINK"), std::string::npos) << saved;
    ASSERT_GE(saved.size(), 129u);
    const std::string record = saved.substr(saved.size() - 128);
    EXPECT_EQ(record.substr(0, 7), "SAUCE00");
    EXPECT_EQ(record.substr(7, 4), "Glow");
    EXPECT_EQ(record[105] & 1, 1);  // the iCE flag
    EXPECT_EQ(saved[saved.size() - 129], '\x1a');
}

// Told to stop while editing, canvas mode keeps the whole canvas, SAUCE and all.
TEST(CanvasMode, TheEmergencySaveWritesTheCanvas)
{
    TempDir dir;
    {
        std::ofstream(dir.path() / "art.ans", std::ios::binary) << tall_art();
    }
    Session s(Launch{TAP_BINARY, {"--canvas", "art.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 59"); }, "the canvas");
    s.ctrl('q');
    s.type("c");
    s.wait_for_text(24, 1, "Row: 59");
    s.type("Z");
    s.wait_for_text(22, 1, "Zow 59");
    ASSERT_EQ(kill(s.pid(), SIGTERM), 0);
    s.wait_exit();

    const std::string saved = read_file(dir.path() / "art.ans.save");
    const size_t eof = saved.find('\x1a');
    ASSERT_NE(eof, std::string::npos) << saved;
    const Rendered shown(std::string_view(saved).substr(0, eof));
    EXPECT_EQ(shown.text(1, 1, 17), art_row(1));
    EXPECT_EQ(shown.text(58, 1, 17), art_row(58));
    EXPECT_EQ(shown.text(59, 1, 17), "Zow 59 of the art");
    const std::string record = saved.substr(saved.size() - 128);
    EXPECT_EQ(record.substr(7, 10), "Night City");
}

// One row at a time past the view's edges: the terminal shows every row of
// the view in its place after each scroll, the status line with it.
TEST(CanvasMode, TheViewScrollsOneRowAtItsEdges)
{
    TempDir dir;
    {
        std::ofstream(dir.path() / "art.ans", std::ios::binary) << tall_art();
    }
    Session s(Launch{TAP_BINARY, {"--canvas", "art.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 59") && s.shows(1, 1, art_row(1)); }, "the canvas");
    const auto view_from = [&](int top) {
        for (int row = 1; row <= 22; ++row)
            if (!s.shows(row, 1, art_row(top + row - 1)))
                return false;
        return true;
    };
    for (int i = 0; i < 21; ++i)
        s.key(VTERM_KEY_DOWN);
    s.wait_for([&] { return s.cursor() == Cursor{22, 1}; }, "the view's last row");
    for (int top = 2; top <= 6; ++top) {
        s.key(VTERM_KEY_DOWN);
        s.wait_for([&] { return view_from(top) && s.shows(24, 1, "Row: " + std::to_string(top + 21)); },
                   "the view from row " + std::to_string(top));
        EXPECT_EQ(s.cursor(), (Cursor{22, 1}));
    }
    for (int i = 0; i < 21; ++i)
        s.key(VTERM_KEY_UP);
    s.wait_for([&] { return s.cursor() == Cursor{1, 1} && s.shows(24, 1, "Row:  6"); }, "the view's first row");
    for (int top = 5; top >= 1; --top) {
        s.key(VTERM_KEY_UP);
        s.wait_for([&] { return view_from(top) && s.shows(24, 1, "Row:  " + std::to_string(top)); },
                   "the view from row " + std::to_string(top));
    }
    EXPECT_TRUE(s.shows(25, 1, "Set 1/9   1░  2▒  3▓  4█"));
    EXPECT_TRUE(s.shows(23, 1, std::string(80, ' ')));
}

// A canvas shorter than the view: the rows past its end show as outside it
// (shaded, dark grey, the first labelled), and Down on its last row takes one
// of them in as a blank canvas row. Saved, the file holds exactly its rows.
TEST(CanvasMode, RowsPastAShortCanvasShowAsOutsideIt)
{
    TempDir dir;
    {
        std::ofstream(dir.path() / "short.ans", std::ios::binary) << "one\r\ntwo\r\n\x1b[1;33;44mthree\x1b[0m\r\n";
    }
    Session s(Launch{TAP_BINARY, {"-c", "short.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(24, 43, "of 3") && s.shows(3, 1, "three"); }, "the canvas");
    const std::string shade = "\u2591";
    const auto outside_from = [&](int first) {
        for (int row = first; row <= 22; ++row)
            for (const int col : {1, 40, 80})
                if (row != first || col != 40)
                    if (s.glyph(row, col) != shade || s.fg(row, col) != 8 || s.bg(row, col) != 0)
                        return false;
        return s.row_text(first).find(" end of canvas ") != std::string::npos;
    };
    EXPECT_TRUE(outside_from(4)) << s.row_text(4);
    EXPECT_EQ(s.bg(3, 1), 1);
    for (int i = 0; i < 3; ++i)
        s.key(VTERM_KEY_DOWN);
    s.wait_for([&] { return s.shows(24, 43, "of 4") && s.cursor() == Cursor{4, 1}; }, "a fourth row");
    EXPECT_TRUE(s.shows(4, 1, std::string(80, ' '))) << s.row_text(4);
    EXPECT_EQ(s.bg(4, 10), 0);
    EXPECT_EQ(s.fg(4, 10), 7);
    EXPECT_TRUE(outside_from(5)) << s.row_text(5);

    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.type("saved");
    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(read_file(dir.path() / "saved.ans"),
              "\x1b[0;37;40mone\r\ntwo\r\n\x1b[1;33;44mthree\r\n\x1b[0;37;40m \r\n");
}

// 256-colour and RGB colours show as the nearest VGA colours, and the status
// line says how many there were until the first key, in both modes.
TEST(CanvasMode, MappedColoursAreSaidOnceOnTheStatusLine)
{
    TempDir dir;
    {
        std::ofstream(dir.path() / "rgb.ans", std::ios::binary)
            << "\x1b[38;5;196mred\x1b[38;2;250;250;90m yellow\x1b[48;2;0;0;200m blue\x1b[0m\r\n";
    }
    for (const bool canvas : {true, false}) {
        std::vector<std::string> args = {"rgb.ans"};
        if (canvas)
            args.insert(args.begin(), "-c");
        Session s(Launch{TAP_BINARY, args, dir.path()});
        s.wait_for([&] { return s.shows(24, 51, "3 colours mapped") && s.shows(1, 1, "red yellow blue"); },
                   canvas ? "the canvas and its note" : "the workspace and its note");
        EXPECT_EQ(s.fg(1, 1), 4);
        EXPECT_EQ(s.fg(1, 5), 14);
        EXPECT_EQ(s.bg(1, 12), 1);
        EXPECT_EQ(s.fg(1, 12), 14);
        s.key(VTERM_KEY_RIGHT);
        s.wait_for([&] { return s.shows(24, 1, "Row:  1  Col:  2"); }, "the first key");
        EXPECT_TRUE(s.shows(24, 51, std::string(17, ' '))) << s.row_text(24);
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.send("\x19");  // ^Y: a blank name saves nothing
        EXPECT_EQ(s.wait_exit(), 0);
    }
}

}  // namespace
}  // namespace tap::e2e
