// The frame writer as a pure function: {what the terminal shows, the next
// frame} -> bytes. Exact bytes where the choice matters, and libvterm to check
// that the bytes show the frame; byte counts are figures of the benchmarks.
#include "terminal/framewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/terminal/framewriter_support.h"

namespace tap::test {
namespace {

std::string visible(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        if (c == '\033')
            out += "\\e";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\b')
            out += "\\b";
        else
            out += c;
    }
    return out;
}

// Plays frames through one writer and one emulated terminal.
struct Rig {
    explicit Rig(ColorDepth d = ColorDepth::colors256, TermCodes c = xterm_codes(), Geometry terminal = {})
        : depth(d), writer(std::move(c), d), size(terminal), term(terminal.rows, terminal.cols)
    {
    }
    std::string show(const Frame& f)
    {
        std::string out;
        writer.write(f, size, out);
        term.feed(out);
        return out;
    }
    // The terminal takes a new size.
    void resize(Geometry terminal)
    {
        size = terminal;
        term.resize(terminal.rows, terminal.cols);
    }
    // The cells of the terminal that differ from the frame, described.
    std::string mismatches(const Frame& f, bool skip_last_cell = false) const
    {
        std::string out;
        for (int r = 0; r < size.rows; ++r) {
            for (int c = 0; c < size.cols; ++c) {
                if (skip_last_cell && r == size.rows - 1 && c == size.cols - 1)
                    continue;
                const Shown want = seen(expected(f, depth, r, c));
                const Shown got = seen(term.at(r, c));
                if (want != got && out.size() < 2000)
                    out += "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ") want " + describe(want)
                           + " got " + describe(got) + "\n";
            }
        }
        const VTermPos at = term.cursor();
        if (at.row != f.cursor_y - 1 || at.col != f.cursor_x - 1)
            out += "cursor at " + std::to_string(at.row + 1) + "," + std::to_string(at.col + 1) + "\n";
        if (term.cursor_visible() != f.cursor_visible)
            out += "cursor visibility\n";
        return out;
    }
    // Frame f goes out as exactly `bytes`, and the terminal then shows it.
    void expect_bytes(const Frame& f, const std::string& bytes)
    {
        EXPECT_EQ(visible(show(f)), visible(bytes));
        EXPECT_EQ(mismatches(f), "");
    }

    ColorDepth depth;
    FrameWriter writer;
    Geometry size;  // the terminal's
    Terminal term;
};

TEST(FrameWriter, AnUnchangedFrameWritesNothing)
{
    Rig rig;
    const vscreen page = editing_page();
    EXPECT_FALSE(rig.show({.page = page, .cursor_x = 5, .cursor_y = 3}).empty());
    EXPECT_EQ(visible(rig.show({.page = page, .cursor_x = 5, .cursor_y = 3})), "");
    EXPECT_EQ(visible(rig.show({.page = page, .cursor_x = 5, .cursor_y = 3})), "");
}

// What a typed letter costs in bytes is a figure of bench/frame_bytes.
TEST(FrameWriter, EveryTypedLetterShowsOnTheTerminal)
{
    Rig rig;
    vscreen page = editing_page();
    rig.show({.page = page, .cursor_x = 1, .cursor_y = 1});
    for (int col = 1; col <= 79; ++col) {
        SCOPED_TRACE("column " + std::to_string(col));
        type_letter(page, col);
        const Frame f{.page = page, .cursor_x = col + 1, .cursor_y = 1};
        const std::string bytes = rig.show(f);
        ASSERT_EQ(rig.mismatches(f), "") << visible(bytes);
    }
}

// Each typed letter's bytes, in the order that needs the fewest colour
// changes. Where the terminal saves and restores the cursor with its colours,
// the status line goes on a detour: the letter, the cursor saved after it,
// the column number, the cursor and the workspace's colours restored. Without
// that, the terminal keeps the colours of the run written last, so frames take
// turns between the cell first (written where the cursor stands) and the
// status line first (the cell last, leaving the cursor after it).
TEST(FrameWriter, ATypedLetterIsWrittenInTheCheapestOrder)
{
    struct Case {
        const char* name;
        bool save_restore;
        std::vector<std::string> bytes;  // letters 12, 13 and 14
    };
    const std::vector<Case> cases = {
        {"a detour to the status line",
         true,
         {
             "l\0337" + csi("24;16H") + csi("48;5;19m") + "3\0338",
             "m\0337" + csi("24;16H") + csi("48;5;19m") + "4\0338",
             "n\0337" + csi("24;16H") + csi("48;5;19m") + "5\0338",
         }},
        {"no save and restore",
         false,
         {
             csi("24;16H") + "3" + csi("1;12H") + csi("48;5;16m") + "l",
             "m" + csi("24;16H") + csi("48;5;19m") + "4" + csi("1;14H"),
             csi("24;16H") + "5" + csi("1;14H") + csi("48;5;16m") + "n",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TermCodes codes = xterm_codes();
        if (!c.save_restore)
            codes.sc = codes.rc = "";
        Rig rig(ColorDepth::colors256, codes);
        vscreen page = editing_page();
        rig.show({.page = page, .cursor_x = 1, .cursor_y = 1});
        for (int col = 1; col <= 11; ++col) {
            type_letter(page, col);
            rig.show({.page = page, .cursor_x = col + 1, .cursor_y = 1});
        }
        for (int i = 0; i < 3; ++i) {
            type_letter(page, 12 + i);
            const Frame f{.page = page, .cursor_x = 13 + i, .cursor_y = 1};
            EXPECT_EQ(visible(rig.show(f)), visible(c.bytes[static_cast<size_t>(i)])) << "letter " << i;
            EXPECT_EQ(rig.mismatches(f), "");
        }
    }
}

TEST(FrameWriter, ChangesAreSentAsLittleAsTheyNeed)
{
    struct Case {
        const char* name;
        std::function<void(vscreen&)> change;
        int x, y;  // the cursor after
        std::string bytes;
    };
    // Before each: the editing page, cursor at 10,5, the terminal in the
    // workspace's colours after writing cell 9,5.
    const std::vector<Case> cases = {
        {"the foreground alone", [](vscreen& p) { put(p, 9, 5, "x", 0x0E); }, 10, 5, "\b" + csi("38;5;227m") + "x"},
        {"the background alone", [](vscreen& p) { put(p, 9, 5, "x", 0x1F); }, 10, 5, "\b" + csi("48;5;19m") + "x"},
        {"both colours in one sequence", [](vscreen& p) { put(p, 9, 5, "x", 0x21); }, 10, 5,
         "\b" + csi("38;5;19;48;5;34m") + "x"},
        {"blink on: added to the colours", [](vscreen& p) { put(p, 9, 5, "x", 0x8F); }, 10, 5, "\b" + csi("5m") + "x"},
        {"a gap of unchanged cells in the same colours is written over", [](vscreen& p) { put(p, 9, 5, "x y", 0x0F); },
         12, 5, "\bx y"},
        {"a longer gap is jumped", [](vscreen& p) { put(p, 9, 5, "x      y", 0x0F); }, 17, 5,
         "\bx" + csi("6C") + "y"},
        {"a change on the next row, from column 1", [](vscreen& p) { put(p, 1, 6, "x", 0x0F); }, 2, 6, "\r\nx"},
        {"a change two rows up", [](vscreen& p) { put(p, 9, 3, "x", 0x0F); }, 10, 3, csi("3;9H") + "x"},
        {"only the cursor moves", [](vscreen&) {}, 30, 5, csi("30G")},
        {"the cursor one step back", [](vscreen&) {}, 9, 5, "\b"},
        {"a stretch of blanks is erased", [](vscreen& p) { put(p, 1, 5, std::string(9, ' '), 0x0F); }, 1, 5,
         "\r" + csi("9X")},
        {"a short one is written", [](vscreen& p) { put(p, 1, 5, std::string(3, ' '), 0x0F); }, 4, 5,
         "\r   "},
        {"a glyph above 0x7F as UTF-8, NUL as a blank",
         [](vscreen& p) {
             put(p, 9, 5, "\xC9", 0x0F);
             put(p, 10, 5, std::string(1, '\0'), 0x0F);
         },
         10, 5, "\b\xE2\x95\x94"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        vscreen page = editing_page();
        put(page, 1, 5, "12345678", 0x0F);
        rig.show({.page = page, .cursor_x = 1, .cursor_y = 1});
        put(page, 1, 5, "123456789", 0x0F);
        rig.show({.page = page, .cursor_x = 10, .cursor_y = 5});
        c.change(page);
        rig.expect_bytes({.page = page, .cursor_x = c.x, .cursor_y = c.y}, c.bytes);
    }
}

TEST(FrameWriter, TurningAnAttributeOffResetsAndSetsTheColoursAgain)
{
    Rig rig;
    vscreen page = editing_page();
    rig.show({.page = page, .cursor_x = 1, .cursor_y = 1});
    put(page, 1, 5, "y", 0x0F);
    rig.show({.page = page, .cursor_x = 2, .cursor_y = 5});  // the terminal in the workspace's colours
    put(page, 1, 5, "x", 0x8F);
    EXPECT_EQ(visible(rig.show({.page = page, .cursor_x = 2, .cursor_y = 5})), visible("\b" + csi("5m") + "x"));
    put(page, 1, 5, "x", 0x0F);
    EXPECT_EQ(visible(rig.show({.page = page, .cursor_x = 2, .cursor_y = 5})), visible("\b\033(B" + csi("0;38;5;231;48;5;16m") + "x"));
}

// Bit 7 as a bright background: every cell with it changes look at once,
// though the page's bytes stay the same, and changes back.
TEST(FrameWriter, BitSevenShowsAsBlinkOrAsABrightBackground)
{
    for (const ColorDepth depth : {ColorDepth::colors256, ColorDepth::colors16, ColorDepth::colors8}) {
        SCOPED_TRACE(static_cast<int>(depth));
        Rig rig(depth);
        vscreen page = editing_page();
        put(page, 1, 5, "blink", 0x9F);
        put(page, 1, 6, "plain", 0x1F);
        put(page, 1, 7, "all", 0xF0);
        Frame f{.page = page, .cursor_x = 1, .cursor_y = 1};
        rig.show(f);
        EXPECT_EQ(rig.mismatches(f), "");
        EXPECT_TRUE(rig.term.at(4, 0).style.blink);
        f.bright_backgrounds = true;
        const std::string bytes = rig.show(f);
        EXPECT_EQ(rig.mismatches(f), "") << visible(bytes);
        EXPECT_FALSE(rig.term.at(4, 0).style.blink);
        EXPECT_EQ(rig.term.at(4, 0).style.bg, terminal_color(9, depth));
        EXPECT_EQ(rig.term.at(5, 0).style.bg, terminal_color(1, depth));
        EXPECT_EQ(rig.show(f), "");  // nothing more to do
        f.bright_backgrounds = false;
        rig.show(f);
        EXPECT_EQ(rig.mismatches(f), "");
        EXPECT_TRUE(rig.term.at(6, 2).style.blink);
    }
}

TEST(FrameWriter, TheCursorCanBeHiddenAndShownAgain)
{
    Rig rig;
    const vscreen page = editing_page();
    rig.show({.page = page, .cursor_x = 1, .cursor_y = 1});
    EXPECT_EQ(visible(rig.show({.page = page, .cursor_x = 1, .cursor_y = 1, .cursor_visible = false})), visible(csi("?25l")));
    EXPECT_FALSE(rig.term.cursor_visible());
    EXPECT_EQ(visible(rig.show({.page = page, .cursor_x = 1, .cursor_y = 1, .cursor_visible = true})), visible(csi("?12l") + csi("?25h")));
    EXPECT_TRUE(rig.term.cursor_visible());
}

// A full repaint stands alone: played on a terminal that shows anything at
// all, it leaves the frame, border included.
TEST(FrameWriter, AFullRepaintCoversTheWholeTerminalInTheBorderColour)
{
    struct Case {
        const char* name;
        std::function<void(Rig&, Frame&)> before;  // what makes the next frame a full one
    };
    const std::vector<Case> cases = {
        {"the first frame", [](Rig&, Frame&) {}},
        {"after forget()", [](Rig& rig, Frame& f) {
             rig.show(f);
             rig.term.feed(csi("7;41m"));  // other colours too: forgotten
             rig.writer.forget();
         }},
        {"a new border colour", [](Rig& rig, Frame& f) {
             rig.show(f);
             f.border = 4;
         }},
        {"a new size", [](Rig& rig, Frame& f) {
             rig.size = {};
             rig.show(f);
             rig.size = {.rows = 31, .cols = 97};
         }},
    };
    for (const bool bce : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bce ? "" : ", no background colour erase"));
            TermCodes codes = xterm_codes();
            codes.bce = bce;
            Rig rig(ColorDepth::colors256, codes, {.rows = 31, .cols = 97});
            Frame f{.page = editing_page(), .cursor_x = 7, .cursor_y = 3, .border = 1};
            c.before(rig, f);
            rig.term.feed(csi("2J") + std::string(3000, '#'));  // whatever was there
            rig.show(f);
            EXPECT_EQ(rig.mismatches(f), "");
            EXPECT_EQ(rig.term.at(30, 96).style.bg, f.border == 4 ? 124 : 19);
        }
    }
}

TEST(FrameWriter, TheBottomRightCellIsNotWrittenWhereItWouldScroll)
{
    TermCodes codes = xterm_codes();
    codes.last_cell_scrolls = true;
    codes.bce = false;
    Rig rig(ColorDepth::colors256, codes);
    vscreen page = editing_page();
    put(page, 80, 25, "Z", 0x71);
    const Frame f{.page = page, .cursor_x = 1, .cursor_y = 1};
    const std::string bytes = rig.show(f);
    EXPECT_EQ(rig.mismatches(f, true), "") << visible(bytes);
    EXPECT_EQ(rig.term.at(24, 79).glyph, U' ');
    EXPECT_EQ(bytes.find('Z'), std::string::npos);
}

TEST(FrameWriter, ATerminalTooSmallShowsAMessageOncePerSize)
{
    Rig rig(ColorDepth::colors256, xterm_codes(), {.rows = 20, .cols = 30});
    const vscreen page = editing_page();
    EXPECT_FALSE(rig.show({.page = page}).empty());
    auto row = [&](int r) {
        std::string text;
        for (int c = 0; c < 30; ++c)
            append_utf8(text, rig.term.at(r, c).glyph);
        return text;
    };
    EXPECT_EQ(row(0), "Tapestrium needs a terminal of");
    EXPECT_EQ(row(1), " at least 80 x 25.            ");
    EXPECT_EQ(row(2), "This one is 30 x 20.          ");
    EXPECT_EQ(row(3), "Make it larger to go on.      ");
    EXPECT_EQ(rig.term.at(0, 0).style, attr_style(0x07, ColorDepth::colors256));
    EXPECT_EQ(rig.show({.page = page}), "");

    rig.resize({});
    const Frame f{.page = page, .cursor_x = 4, .cursor_y = 4};
    rig.show(f);
    EXPECT_EQ(rig.mismatches(f), "");
}

// Random pages, one after another, each played on libvterm: the terminal
// must show every frame exactly, at every colour depth and with each way of
// treating the last cell and erasing.
TEST(FrameWriter, RandomFramesShowExactlyOnATerminalEmulator)
{
    struct Variant {
        ColorDepth depth;
        bool bce, last_cell_scrolls;
        bool save_restore = false, region = true;
    };
    const Variant variants[] = {
        {ColorDepth::colors256, true, false}, {ColorDepth::colors256, false, true},
        {ColorDepth::colors16, true, false},  {ColorDepth::colors8, true, true},
        {ColorDepth::mono, true, false},      {ColorDepth::mono, false, false},
        {ColorDepth::rgb, true, false},       {ColorDepth::colors256, true, false, true},
        {ColorDepth::colors8, false, false, true, false},
    };
    std::uint32_t seed = 12345;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE("depth " + std::to_string(static_cast<int>(v.depth)) + (v.bce ? " bce" : "")
                     + (v.last_cell_scrolls ? " last cell scrolls" : "") + (v.save_restore ? " sc/rc" : "")
                     + (v.region ? "" : " no scroll region"));
        TermCodes codes = xterm_codes();
        codes.bce = v.bce;
        codes.last_cell_scrolls = v.last_cell_scrolls;
        if (!v.save_restore)
            codes.sc = codes.rc = "";
        if (!v.region)
            codes.csr = {};
        if (v.depth == ColorDepth::rgb) {  // as for a terminal that takes RGB
            codes.setaf = [](int c) { return color_sequence(c, true); };
            codes.setab = [](int c) { return color_sequence(c, false); };
        }
        Rig rig(v.depth, codes);
        Frame f{.page = editing_page()};
        vscreen& page = f.page;
        // A few attributes most of the time, so that runs share colours.
        const unsigned char common[] = {0x07, 0x0F, 0x1F, 0x71, 0x4E, 0x8C, 0x00};
        auto attr = [&] { return rnd(3) == 0 ? static_cast<unsigned char>(rnd(256)) : common[rnd(7)]; };
        auto glyph = [&] { return static_cast<unsigned char>(rnd(4) == 0 ? rnd(256) : rnd(3) == 0 ? ' ' : 'a' + rnd(26)); };
        for (int frame = 0; frame < 300; ++frame) {
            switch (rnd(14)) {
            case 0:  // a whole new page
                for (int i = 0; i < page_bytes; i += 2) {
                    page[i] = glyph();
                    page[i + 1] = attr();
                }
                break;
            case 1:  // a row rewritten
            {
                const int y = 1 + rnd(page_rows);
                const unsigned char a = attr();
                for (int x = 1; x <= page_cols; ++x) {
                    page[cell_offset(x, y)] = glyph();
                    page[cell_offset(x, y) + 1] = rnd(5) == 0 ? attr() : a;
                }
                break;
            }
            case 2:
                f.border = rnd(16);
                break;
            case 3:
                rig.resize({.rows = page_rows + rnd(3) * 4, .cols = page_cols + rnd(3) * 7});
                break;
            case 5:  // a block of rows moved up or down, a row coming in
            {
                const int top = rnd(page_rows - 1), bottom = top + 1 + rnd(page_rows - 1 - top);
                const int n = 1 + rnd(bottom - top);
                const bool up = rnd(2) == 0;
                auto row_at = [&](int r) { return page.begin() + r * page_cols * 2; };
                if (up)
                    std::copy(row_at(top + n), row_at(bottom + 1), row_at(top));
                else
                    std::copy_backward(row_at(top), row_at(bottom + 1 - n), row_at(bottom + 1));
                const int in = up ? bottom + 1 - n : top;
                const unsigned char a = attr();
                for (int x = 1; x <= page_cols; ++x) {
                    page[cell_offset(x, in + 1)] = rnd(3) == 0 ? glyph() : ' ';
                    page[cell_offset(x, in + 1) + 1] = a;
                }
                break;
            }
            case 4:  // someone else wrote to the terminal
                rig.term.feed(csi("7;33m") + "garbage" + csi("5;5H") + csi("2K"));
                rig.writer.forget();
                break;
            default:  // a few cells
                for (int n = 1 + rnd(12); n > 0; --n) {
                    const int at = cell_offset(1 + rnd(page_cols), 1 + rnd(page_rows));
                    page[at] = glyph();
                    page[at + 1] = rnd(2) ? page[at + 1] : attr();
                }
            }
            f.cursor_x = 1 + rnd(page_cols);
            f.cursor_y = 1 + rnd(page_rows);
            f.cursor_visible = rnd(10) != 0;
            const std::string bytes = rig.show(f);
            const std::string wrong = rig.mismatches(f, v.last_cell_scrolls);
            ASSERT_EQ(wrong, "") << "frame " << frame << ": " << visible(bytes);
            ASSERT_EQ(repeats_in(bytes).doubtful, "") << "frame " << frame << ": " << visible(bytes);
        }
    }
}

// Canvas mode's page takes the terminal's size; just after a resize the
// page is still the one made for the old size, larger or smaller than the
// terminal. Each case: the page at the top left (as much of it as fits), the
// border colour around it, and after that random changes and moved rows,
// each frame played on libvterm.
TEST(FrameWriterGeometry, PagesOfEverySizeShowAtTheTopLeft)
{
    struct Case {
        const char* name;
        Geometry page, terminal;
    };
    const Case cases[] = {
        {"the PC page in a larger terminal", {}, {.rows = 31, .cols = 97}},
        {"a page of the terminal's size", {.rows = 31, .cols = 97}, {.rows = 31, .cols = 97}},
        {"a tall page", {.rows = 40, .cols = 80}, {.rows = 40, .cols = 80}},
        {"a page larger than the terminal", {.rows = 45, .cols = 120}, {.rows = 31, .cols = 97}},
        {"a page wider, the terminal taller", {.rows = 25, .cols = 132}, {.rows = 50, .cols = 100}},
    };
    std::uint32_t seed = 777;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(ColorDepth::colors256, xterm_codes(), c.terminal);
        Frame f{.page = editing_page(c.page), .cursor_x = 3, .cursor_y = 2, .border = 1};
        vscreen& page = f.page;
        const Geometry g = c.page;
        for (int r = 1; r <= g.rows - 3; ++r)
            put(page, 1, r, "row " + std::to_string(r) + std::string(static_cast<size_t>(r % 7), '*'),
                static_cast<unsigned char>(0x10 + r));
        put(page, g.cols - 2, 1, "end", 0x4E);  // the last columns: cut off where the terminal is narrower
        std::string bytes = rig.show(f);
        ASSERT_EQ(rig.mismatches(f), "") << visible(bytes);
        for (int frame = 0; frame < 60; ++frame) {
            if (rnd(3) == 0) {  // the view's rows up or down by one, a row coming in
                const bool up = rnd(2) == 0;
                const int last = g.rows - 3;
                auto row_at = [&](int r) { return page.begin() + (r - 1) * g.cols * 2; };
                if (up)
                    std::copy(row_at(2), row_at(last + 1), row_at(1));
                else
                    std::copy_backward(row_at(1), row_at(last), row_at(last + 1));
                put(page, 1, up ? last : 1, std::string(static_cast<size_t>(g.cols), ' '), 0x0F);
                put(page, 1 + rnd(g.cols), up ? last : 1, "x", 0x0E);
            } else {
                for (int n = 1 + rnd(8); n > 0; --n)
                    put(page, 1 + rnd(g.cols), 1 + rnd(g.rows), std::string(1, static_cast<char>('a' + rnd(26))),
                        static_cast<unsigned char>(rnd(256)));
            }
            f.cursor_x = 1 + rnd(g.cols);
            f.cursor_y = 1 + rnd(g.rows);
            bytes = rig.show(f);
            const VTermPos at = rig.term.cursor();
            // A cursor off the terminal (on the part of the page cut off) stays at its edge.
            if (f.cursor_x > c.terminal.cols || f.cursor_y > c.terminal.rows) {
                EXPECT_EQ(at.row, std::min(f.cursor_y, c.terminal.rows) - 1);
                EXPECT_EQ(at.col, std::min(f.cursor_x, c.terminal.cols) - 1);
                f.cursor_x = at.col + 1;
                f.cursor_y = at.row + 1;
            }
            ASSERT_EQ(rig.mismatches(f), "") << "frame " << frame << ": " << visible(bytes);
        }
    }
}

// The page takes the terminal's new size: everything is painted again, and
// then only what changes is sent.
TEST(FrameWriterGeometry, APageOfANewSizeIsPaintedWhole)
{
    Rig rig(ColorDepth::colors256, xterm_codes(), {.rows = 40, .cols = 100});
    Frame f{.page = editing_page()};
    rig.show(f);
    f.page = editing_page({.rows = 40, .cols = 100});
    put(f.page, 1, 30, "a row the old page did not have", 0x1E);
    const std::string bytes = rig.show(f);
    EXPECT_NE(bytes.find(csi("2J")), std::string::npos) << visible(bytes);
    EXPECT_EQ(rig.mismatches(f), "");
    EXPECT_EQ(rig.show(f), "");
    put(f.page, 100, 39, "#", 0x1F);
    EXPECT_EQ(visible(rig.show(f)), visible(csi("39;100H") + csi("48;5;19m") + "#" + csi("H")));
    EXPECT_EQ(rig.mismatches(f), "");
}

// Rows of a tall page that moved (the view of a 40-row page scrolled by one)
// are moved in a region on the terminal, the status and key rows below it
// left where they are.
TEST(FrameWriterGeometry, TheRowsOfATallViewScrollInARegion)
{
    const Geometry tall{.rows = 40, .cols = 80};
    Rig rig(ColorDepth::colors256, xterm_codes(), tall);
    vscreen before = editing_page(tall);
    for (int r = 1; r <= 37; ++r)
        put(before, 1, r, "row " + std::to_string(r) + " of the picture", static_cast<unsigned char>(0x10 + r % 64));
    rig.show({.page = before});
    vscreen after = before;
    auto row_at = [&](int r) { return after.begin() + (r - 1) * tall.cols * 2; };
    std::copy(row_at(2), row_at(38), row_at(1));
    put(after, 1, 37, std::string(80, ' '), 0x0F);
    put(after, 1, 37, "row 38 of the picture", 0x0F);
    const Frame f{.page = after};
    const std::string bytes = rig.show(f);
    EXPECT_EQ(bytes.find(csi("1;37r") + csi("37;1H") + "\n" + csi("1;40r")), 0u) << visible(bytes);
    EXPECT_LE(bytes.size(), 80u) << visible(bytes);
    EXPECT_EQ(rig.mismatches(f), "");
}

}  // namespace
}  // namespace tap::test

namespace tap::test {
namespace {

// A workspace of text rows, as after loading a file: row r (from 1) of
// rows [first, last] reads "row r" in an attribute of its own.
vscreen text_rows(int first, int last)
{
    vscreen p = editing_page();
    for (int r = first; r <= last; ++r)
        put(p, 1, r, "row " + std::to_string(r) + " of the picture, in colours " + std::to_string(r),
            static_cast<unsigned char>(0x10 + r));
    return p;
}

// Rows [top, bottom] (from 1) moved up (n > 0) or down by |n|, the rows that
// come in blank in attr.
vscreen moved(vscreen p, int top, int bottom, int n, unsigned char attr)
{
    auto row_at = [&](int r) { return p.begin() + (r - 1) * page_cols * 2; };
    if (n > 0)
        std::copy(row_at(top + n), row_at(bottom + 1), row_at(top));
    else
        std::copy_backward(row_at(top), row_at(bottom + 1 + n), row_at(bottom + 1));
    const int in = n > 0 ? bottom + 1 - n : top;
    for (int r = in; r < in + std::abs(n); ++r)
        put(p, 1, r, std::string(80, ' '), attr);
    return p;
}

TEST(FrameWriterBlanks, ABlankShowsOnlyItsBackground)
{
    struct Case {
        const char* name;
        ColorDepth depth;
        std::function<void(vscreen&)> change;
        std::string bytes;
    };
    // Before each: the editing page with "ab   cd" in bright white on black
    // at row 5, the cursor at 1,1, the terminal in the workspace's colours.
    const std::vector<Case> cases = {
        {"a blank's foreground alone: nothing to write", ColorDepth::colors256,
         [](vscreen& p) { put(p, 3, 5, "   ", 0x0E); }, ""},
        {"NUL, space and 0xFF alike", ColorDepth::colors256,
         [](vscreen& p) {
             put(p, 3, 5, std::string(1, '\0'), 0x0A);
             put(p, 40, 5, "\xFF", 0x0C);
         },
         ""},
        {"a run keeps its colours over such blanks", ColorDepth::colors256,
         [](vscreen& p) {
             put(p, 2, 5, "X", 0x0F);
             put(p, 3, 5, " ", 0x04);
             put(p, 4, 5, "Y", 0x0F);
         },
         csi("5;2H") + "X Y" + csi("H")},
        {"a blank in another background: the background alone", ColorDepth::colors256,
         [](vscreen& p) { put(p, 3, 5, " ", 0x4E); }, csi("5;3H") + csi("48;5;124m") + " " + csi("H")},
        {"under reverse video a blank shows its colours", ColorDepth::mono,
         [](vscreen& p) { put(p, 3, 5, " ", 0x70); }, csi("5;3H") + csi("7m") + " " + csi("H")},
        {"without colours a blank's foreground is not seen either", ColorDepth::mono,
         [](vscreen& p) { put(p, 3, 5, "  ", 0x09); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.depth);
        vscreen page = editing_page();
        put(page, 1, 5, "ab   cd", 0x0F);
        put(page, 40, 5, "\xFF", 0x0F);
        rig.show({.page = page, .cursor_x = 1, .cursor_y = 1});
        c.change(page);
        rig.expect_bytes({.page = page, .cursor_x = 1, .cursor_y = 1}, c.bytes);
    }
}

// Undo of letters typed into a blank row of the workspace: the row comes
// back as blanks, which the colours the terminal has already show.
TEST(FrameWriterBlanks, ABlankRowComesBackInAFewBytes)
{
    Rig rig;
    vscreen page = editing_page();
    put(page, 14, 24, " 41", 0x1F);
    vscreen typed = page;
    put(typed, 1, 1, std::string(40, 'q'), 0x0F);
    rig.show({.page = typed, .cursor_x = 41, .cursor_y = 1});
    rig.expect_bytes({.page = page, .cursor_x = 41, .cursor_y = 1}, "\0337\r" + csi("40X") + "\0338");  // a detour is a byte shorter
}

// Rows that moved are moved on the terminal, in a scroll region that is set
// back to the whole screen after; the screen is the one a full repaint gives.
TEST(FrameWriterScroll, RowsThatMovedAreScrolledInARegion)
{
    struct Case {
        const char* name;
        int top, bottom, n;  // rows from 1; n > 0 up, n < 0 down
        std::string bytes;   // exact, or empty: only the budget
        size_t budget;
    };
    const std::vector<Case> cases = {
        // The blank row 23 moves with them, so the rows go up at the bottom
        // of rows 5-23 with a line feed, in the colours of the row coming in.
        {"a row deleted: the rows below move up one", 5, 22, 1,
         csi("48;5;16m") + csi("5;23r") + csi("23;1H") + "\n" + csi("1;25r") + csi("H"), 100},
        {"a row split: the rows below move down one", 4, 22, -1,
         csi("48;5;16m") + csi("4;22r") + csi("4;1H") + "\033M" + csi("1;25r") + csi("H"), 100},
        {"three rows down", 2, 20, -3, "", 100},
        {"a block in the middle up by four", 6, 15, 4, "", 400},
        {"the whole workspace up by one", 1, 22, 1, "", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const vscreen before = text_rows(1, 22);
        rig.show({.page = before, .cursor_x = 1, .cursor_y = 1});
        const vscreen after = moved(before, c.top, c.bottom, c.n, 0x0F);
        const Frame f{.page = after, .cursor_x = 1, .cursor_y = 1};
        const std::string bytes = rig.show(f);
        if (!c.bytes.empty()) {
            EXPECT_EQ(visible(bytes), visible(c.bytes));
        }
        EXPECT_LE(bytes.size(), c.budget) << visible(bytes);
        EXPECT_EQ(rig.mismatches(f), "");

        // The region is the whole screen again: a line feed on the last row scrolls it all.
        rig.term.feed(csi("25;1H") + "\n");
        EXPECT_EQ(rig.term.at(23, 0).glyph, U'1') << "the key bar moved up";
    }
}

TEST(FrameWriterScroll, WithoutAScrollRegionTheRowsAreWritten)
{
    TermCodes codes = xterm_codes();
    codes.csr = {};
    Rig rig(ColorDepth::colors256, codes);
    const vscreen before = text_rows(1, 22);
    rig.show({.page = before, .cursor_x = 1, .cursor_y = 1});
    const Frame f{.page = moved(before, 5, 22, 1, 0x0F)};
    const std::string bytes = rig.show(f);
    EXPECT_EQ(bytes.find("r"), bytes.find("row")) << "no scroll region set";
    EXPECT_EQ(rig.mismatches(f), "");
}

// A row of glyphs in many colours on one background, with blanks of another
// between them (the colour picker's grid): the row is erased in the blanks'
// colour first, then each glyph written with only the foreground changed.
TEST(FrameWriterErase, ScatteredGlyphsGoOverAnErasedRow)
{
    Rig rig;
    vscreen page = editing_page();
    rig.show({.page = page, .cursor_x = 1, .cursor_y = 1});
    for (int b = 0; b < 8; ++b) {
        put(page, 5, 5 + b, std::string(36, ' '), 0x71);
        for (int f = 0; f < 16; ++f)
            put(page, 9 + 2 * f, 5 + b, "x", static_cast<unsigned char>(b * 16 + f));
    }
    const Frame f{.page = page, .cursor_x = 1, .cursor_y = 1};
    const std::string bytes = rig.show(f);
    EXPECT_LE(bytes.size(), 2200u) << visible(bytes);
    EXPECT_NE(bytes.find(csi("36X")), std::string::npos) << visible(bytes);
    EXPECT_EQ(rig.mismatches(f), "");
}

}  // namespace
}  // namespace tap::test

namespace tap::test {
namespace {

// A printable ASCII character written several times over goes once, then
// repeated, where the terminal repeats and that is shorter; never a UTF-8
// glyph (box, shade), and never up to the last two columns.
TEST(FrameWriterRepeat, AnAsciiCharacterOverAndOverGoesOnceAndRepeated)
{
    struct Case {
        const char* name;
        int x;  // from 1
        std::string text;
        std::string bytes;  // to write it, the cursor at 1,5 before and after
    };
    const std::string shade = "\xE2\x96\x93";   // 0xB2 in UTF-8
    const std::string double_line = "\xE2\x95\x90";  // 0xCD
    auto times = [](int n, const std::string& s) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::vector<Case> cases = {
        {"five shades are written out", 1, std::string(5, '\xB2'), times(5, shade) + "\r"},
        {"twelve double lines are written out", 1, std::string(12, '\xCD'), times(12, double_line) + "\r"},
        {"two letters are written", 1, "qq", "qq\r"},
        {"four letters are written", 1, "qqqq", "qqqq\r"},
        {"six letters repeated", 1, "qqqqqq", "q" + csi("5b") + "\r"},
        {"letters after shades repeated, the shades not", 1, std::string(6, '\xB2') + "xxxxxxxx",
         times(6, shade) + "x" + csi("7b") + "\r"},
        {"up to the margin: the last two written", 70, std::string(11, 'x'),
         "\0337" + csi("70G") + "x" + csi("8b") + "xx" + "\0338"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        vscreen page = editing_page();
        put(page, 1, 5, "ab", 0x0F);
        rig.show({.page = page, .cursor_x = 3, .cursor_y = 5});
        put(page, 1, 5, "  ", 0x0F);
        rig.show({.page = page, .cursor_x = 1, .cursor_y = 5});
        put(page, c.x, 5, c.text, 0x0F);
        rig.expect_bytes({.page = page, .cursor_x = 1, .cursor_y = 5}, c.bytes);
    }
}

// Art of runs of shade, block, box glyphs and letters in changing colours,
// repainted and changed: every repeat sent follows an ASCII character, the
// letters' runs are repeated, and the terminal shows every frame.
TEST(FrameWriterRepeat, InArtOnlyAsciiCharactersAreRepeated)
{
    const unsigned char art[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xC4, 0xCD, 0xBA, 0xC9, 'x', 'Q', '#'};
    const unsigned char attrs[] = {0x07, 0x0F, 0x1F, 0x4E, 0x8C, 0x5A};
    std::uint32_t seed = 777;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (const ColorDepth depth : {ColorDepth::colors256, ColorDepth::mono}) {
        SCOPED_TRACE("depth " + std::to_string(static_cast<int>(depth)));
        Rig rig(depth);
        vscreen page = editing_page();
        int repeats = 0;
        for (int frame = 0; frame < 40; ++frame) {
            for (int y = frame == 0 ? 1 : 1 + rnd(22), last = frame == 0 ? 22 : y; y <= last; ++y) {
                for (int x = 1; x <= page_cols;) {
                    const int n = std::min(1 + rnd(14), page_cols + 1 - x);
                    put(page, x, y, std::string(static_cast<size_t>(n), static_cast<char>(art[rnd(13)])), attrs[rnd(6)]);
                    x += n;
                }
            }
            const Frame f{.page = page, .cursor_x = 1 + rnd(page_cols), .cursor_y = 1 + rnd(22)};
            const std::string bytes = rig.show(f);
            const Repeats r = repeats_in(bytes);
            repeats += r.all;
            ASSERT_EQ(r.doubtful, "") << "frame " << frame << ": " << visible(bytes);
            ASSERT_EQ(rig.mismatches(f), "") << "frame " << frame << ": " << visible(bytes);
        }
        EXPECT_GT(repeats, 40);
    }
}

}  // namespace
}  // namespace tap::test
