// Fidelity: a generated corpus of ANSI art is loaded and saved in canvas mode
// unedited, and the ansilove command draws the file before and after. Each
// case is one of three classes:
//   identical  the two drawings are the same, pixel for pixel;
//   quirk      ansilove does not draw as ANSI.SYS does (named in the case):
//              the saved file is drawn as a reference file that says what
//              ANSI.SYS shows in terms ansilove follows;
//   rule       the canvas changes the picture by one of its rules (named in
//              the case): the saved file is drawn as a reference file that
//              says what the rule gives.
// For every case the SAUCE record comes back byte for byte but its file size
// (and a height the rule changes), and saving what was loaded from the saved
// file gives the same bytes again.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ansifile/canvas.h"
#include "ansifile/sauce.h"
#include "tests/ansifile/ansifile_fixture.h"
#include "tests/support/art_fixture.h"
#include "tests/support/png_pixels.h"

namespace tap::test {
namespace {

const std::string E = "\x1b";

enum class Kind { identical, quirk, rule };

struct Case {
    std::string name;
    std::string bytes;      // the file as it is found
    Kind kind = Kind::identical;
    std::string reference;  // quirk and rule: what the saved file must be drawn as
    int rows = 0;           // the canvas height the load must give (0: not checked)
    int width = 80;         // and its width
};

// A SAUCE record written out here field by field, apart from the editor's
// own code: a title, an author, a group, a date, the art's size, the data and
// file type, four TInfo numbers, the flags and a font name.
struct Record {
    int datatype = 1, filetype = 1;
    std::array<int, 4> tinfo{80, 25, 0, 0};
    int flags = 0;
    std::vector<std::string> comments = {};
    std::string font = {};
};

// An ANSi record of 80 columns and rows rows.
Record ansi_record(int rows, int flags = 0) { return {1, 1, {80, rows, 0, 0}, flags}; }

void put_le(std::string& s, size_t at, unsigned long v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string padded(std::string s, size_t n, char pad = ' ')
{
    s.resize(n, pad);
    return s;
}

// Ctrl-Z, the comment block and the record after art of art_bytes bytes.
std::string sauce_after(size_t art_bytes, const Record& r)
{
    std::string rec(128, '\0');
    rec.replace(0, 7, "SAUCE00");
    rec.replace(7, 35, padded("Fidelity", 35));
    rec.replace(42, 20, padded("an artist", 20));
    rec.replace(62, 20, padded("a group", 20));
    rec.replace(82, 8, "19961031");
    put_le(rec, 90, art_bytes, 4);
    rec[94] = static_cast<char>(r.datatype);
    rec[95] = static_cast<char>(r.filetype);
    for (size_t i = 0; i < 4; ++i)
        put_le(rec, 96 + 2 * i, static_cast<unsigned long>(r.tinfo[i]), 2);
    rec[104] = static_cast<char>(r.comments.size());
    rec[105] = static_cast<char>(r.flags);
    rec.replace(106, 22, padded(r.font, 22, '\0'));
    std::string tail = "\x1a";
    if (!r.comments.empty()) {
        tail += "COMNT";
        for (const auto& c : r.comments)
            tail += padded(c, 64);
    }
    return tail + rec;
}

std::string with_sauce(const std::string& art, const Record& r) { return art + sauce_after(art.size(), r); }

std::string lines(int n, const std::string& colour = "")
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += colour + "line " + std::to_string(i) + "\r\n";
    return s;
}

// Art made of what ansilove and ANSI.SYS agree on: glyphs (no control bytes
// but NUL), the SGR attributes 0, 1, 5, 30-37 and 40-47, line ends, cursor
// moves, blanks at line ends, whole rows that wrap, and ESC[2J; something is
// drawn after the last clear.
std::string random_art(std::mt19937& rng, int lines_wanted)
{
    std::string s;
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int line = 0; line < lines_wanted; ++line) {
        const int pieces = pick(12);
        for (int p = 0; p < pieces; ++p) {
            switch (pick(10)) {
            case 0: s += E + "[" + std::to_string(30 + pick(8)) + ";" + std::to_string(40 + pick(8)) + "m"; break;
            case 1: s += E + "[0;" + std::string(pick(2) ? "1;" : "") + std::to_string(30 + pick(8)) + "m"; break;
            case 2: s += E + "[5m"; break;
            case 3: s += E + "[" + std::to_string(1 + pick(6)) + "C"; break;
            case 4: s += std::string(static_cast<size_t>(pick(4)), '\0'); break;
            case 5: s += std::string(static_cast<size_t>(1 + pick(6)), ' '); break;
            case 6: s += std::string(static_cast<size_t>(80), static_cast<char>(0xB0 + pick(3))); break;
            default:
                for (int n = 1 + pick(10); n > 0; --n) {
                    const int ch = 0x20 + pick(0x100 - 0x20);
                    s.push_back(static_cast<char>(ch == 0x7F ? '#' : ch));
                }
                break;
            }
        }
        if (pick(40) == 0)
            s += E + "[2J";
        s += "\r\n";
    }
    return s + "end\r\n";
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::vector<Case> corpus()
{
    std::vector<Case> cs;
    const auto add = [&](std::string name, std::string bytes, int rows = 0, int width = 80) {
        cs.push_back({std::move(name), std::move(bytes), Kind::identical, "", rows, width});
    };
    const auto differs = [&](Kind kind, std::string name, std::string bytes, std::string reference, int rows = 0,
                             int width = 80) {
        cs.push_back({std::move(name), std::move(bytes), kind, std::move(reference), rows, width});
    };
    const std::string colour_art = cell_art(25, every_attribute);

    // Plain art, and art of every attribute with and without iCE colours.
    add("colour art, no record", colour_art, 25);
    add("colour art, iCE record", with_sauce(colour_art, ansi_record(25, 1)), 25);
    add("colour art, blink record", with_sauce(colour_art, ansi_record(25)), 25);

    // NUL is a blank cell, the rest of the line shown.
    add("NUL inside a line", "x" + std::string(1, '\0') + "hidden\r\nnext\r\n", 2);
    add("NULs on blue", E + "[44mab" + std::string(3, '\0') + "cd" + E + "[0m\r\n", 1);
    add("NUL ending a line, then text", "abc" + std::string(1, '\0') + "\r\ndef\r\n", 2);

    // A mid-file ESC[2J: what was drawn goes, drawing goes on at the top.
    add("ESC[2J after 30 blue lines", lines(30, E + "[44m") + E + "[2J" + E + "[0mtop\r\nsecond\r\n", 2);
    add("ESC[2J in colour, text after it", lines(5) + E + "[1;33;41m" + E + "[2Jcoloured\r\n", 1);
    add("ESC[2J then a cursor move", lines(40) + E + "[2J" + E + "[5;10Hhere\r\n", 5);
    differs(Kind::rule, "nothing drawn after ESC[2J: a screen of blank rows", lines(40) + E + "[2J\r\n",
            repeat("\r\n", 24) + " \r\n", 25);

    // TAB to the next multiple of 8 columns, without drawing.
    add("TABs from tab stops", "\t\tA\r\n12345678\tC\r\n", 2);
    differs(Kind::quirk, "TAB mid-stop (ansilove: 8 columns on, not to the stop)", "ab\tc\r\n", "ab" + E + "[6Cc\r\n", 1);
    differs(Kind::quirk, "TAB on blue mid-stop (ansilove: 8 columns on)", E + "[44mA\tB" + E + "[0m\r\n",
            E + "[44mA" + E + "[7CB" + E + "[0m\r\n", 1);
    differs(Kind::quirk, "TAB past the last stop stops at column 80 (ansilove: lost past the edge)",
            std::string(75, 'x') + "\tY\r\nnext\r\n", std::string(75, 'x') + E + "[4CY\r\nnext\r\n", 3);

    // 256-colour and RGB colours: the nearest VGA colour.
    differs(Kind::rule, "256-colour foregrounds", E + "[38;5;196mred" + E + "[38;5;226m yellow" + E + "[38;5;21m blue" +
                                                     E + "[38;5;244m grey" + E + "[38;5;10m green\r\n",
            E + "[0;31mred" + E + "[1;33m yellow" + E + "[0;34m blue" + E + "[0;37m grey" + E + "[1;32m green\r\n", 1);
    differs(Kind::rule, "RGB foreground and background",
            E + "[38;2;250;250;90;48;2;0;0;200myellow on blue" + E + "[0m\r\n" + E + "[48;2;200;0;0mred\r\n",
            E + "[1;33;44myellow on blue" + E + "[0m\r\n" + E + "[41mred\r\n", 2);
    differs(Kind::rule, "bright RGB background with iCE colours",
            with_sauce(E + "[48;2;60;60;255mbright" + E + "[0m\r\n", ansi_record(1, 1)),
            with_sauce(E + "[5;44mbright" + E + "[0m\r\n", ansi_record(1, 1)), 1);
    differs(Kind::rule, "bright RGB background without iCE colours is one of the 8",
            E + "[48;2;60;60;255mdark" + E + "[0m\r\n", E + "[44mdark" + E + "[0m\r\n", 1);

    // Conceal is ignored.
    add("SGR 8", E + "[1;31;44;8mshown" + E + "[0m plain\r\n", 1);
    add("SGR 8 alone", E + "[8mshown anyway\r\n", 1);

    // SAUCE records of every data type, comment blocks, font names.
    const std::string small_art = E + "[1;33;44mHello" + E + "[0m\r\nworld\r\n";
    const struct {
        const char* what;
        Record r;
    } records[] = {
        {"data type 0 (none)", {0, 0, {0, 0, 0, 0}}},
        {"ASCII", {1, 0, {80, 2, 0, 0}}},
        {"ANSi", {1, 1, {80, 2, 0, 0}}},
        {"ANSi with comments and a font", {1, 1, {80, 2, 0, 0}, 0, {"one", "two"}, "IBM VGA"}},
        {"ANSi, width and height 0", {1, 1, {0, 0, 0, 0}}},
        {"ANSiMation", {1, 2, {80, 2, 0, 0}}},
        {"RIP script (pixels)", {1, 3, {640, 350, 16, 0}}},
        {"PCBoard", {1, 4, {80, 2, 0, 0}}},
        {"Avatar", {1, 5, {80, 2, 0, 0}}},
        {"HTML", {1, 6, {0, 0, 0, 0}}},
        {"source", {1, 7, {0, 0, 0, 0}}},
        {"TundraDraw", {1, 8, {80, 2, 0, 0}}},
        {"bitmap", {2, 0, {640, 480, 8, 0}}},
        {"vector", {3, 0, {0, 0, 0, 0}}},
        {"audio", {4, 1, {44100, 0, 0, 0}}},
        {"BinaryText", {5, 40, {0, 0, 0, 0}}},
        {"XBin", {6, 0, {80, 2, 0, 0}}},
        {"archive", {7, 0, {0, 0, 0, 0}}},
        {"executable", {8, 0, {0, 0, 0, 0}}},
    };
    for (const auto& k : records)
        add(std::string("SAUCE: ") + k.what, with_sauce(small_art, k.r), 2);

    // Tall files.
    for (const int rows : {60, 300, 1000})
        add(std::to_string(rows) + " rows with a record", with_sauce(cell_art(rows, every_attribute), ansi_record(rows)),
            rows);
    add("1000 rows of text, no record", lines(1000, E + "[0;36m"), 1000);

    // Trailing blank rows.
    add("line ends after the art add no row", "art\r\n\r\n\r\n\r\n", 1);
    add("blank lines of spaces are rows", "art\r\n   \r\n \r\n", 3);
    add("blue blank rows at the end", "art\r\n" + E + "[44m" + std::string(160, ' ') + E + "[0m\r\n", 3);
    differs(Kind::rule, "a SAUCE height past the drawn rows: the rows are written",
            with_sauce(lines(20), ansi_record(23)),
            with_sauce(lines(20) + "\r\n\r\n \r\n", ansi_record(23)), 23);

    // Widths: a character file's record gives the canvas its width, 1 to 255
    // columns; the lines wrap there and the rows are saved that wide.
    {
        const std::string wide = std::string(150, 'w') + "\r\n" + E + "[44m" + std::string(100, 'b') + E + "[0m\r\n";
        add("a 160-column record: lines wrap at 160", with_sauce(wide, {1, 1, {160, 2, 0, 0}}), 2, 160);
        for (const int w : {1, 40, 132, 160, 255})
            add(std::to_string(w) + " columns of every attribute, rows that wrap",
                with_sauce(cell_art(12, every_attribute, w), {1, 1, {w, 12, 0, 0}}), 12, w);
        add("132 columns in iCE colours", with_sauce(cell_art(8, every_attribute, 132), {1, 1, {132, 8, 0, 0}, 1}), 8,
            132);
        const std::string lines_of_40 = "short\r\n" + E + "[1;37;41m" + std::string(45, 'x') + E + "[0m\r\n" +
                                        "\t\t\tA\r\n" + E + "[2;39HZ" + E + "[5;1Hfifth\r\n";
        add("40 columns: short lines, a wrap, tab stops, a move", with_sauce(lines_of_40, {1, 1, {40, 5, 0, 0}}), 5, 40);
        differs(Kind::quirk, "ESC[C past the edge of 40 columns stops there (ansilove: to the next line)",
                with_sauce("ab" + E + "[300Cend\r\n", {1, 1, {40, 2, 0, 0}}),
                with_sauce("ab" + E + "[37Cend\r\n", {1, 1, {40, 2, 0, 0}}), 2, 40);
        add("ASCII of 132 columns", with_sauce(lines(5) + std::string(140, '#') + "\r\n", {1, 0, {132, 7, 0, 0}}), 7, 132);
        differs(Kind::rule, "a record of 300 columns: drawn and saved 80 wide (a canvas is at most 255)",
                with_sauce(wide, {1, 1, {300, 2, 0, 0}}), with_sauce(wide, {1, 1, {80, 4, 0, 0}}), 4);
    }

    // Short files.
    add("one row", "just one row\r\n", 1);
    add("one row, no line end", "no line end", 1);
    add("three rows", lines(3), 3);
    add("23 rows with a record of 23", with_sauce(lines(23, E + "[1;32m"), ansi_record(23)), 23);
    add("a first row of blanks in yellow", E + "[1;33m    \r\nsecond row\r\n", 2);
    add("a first row of blanks in yellow, with a record", with_sauce(E + "[1;33m \r\nsecond row\r\n", ansi_record(2)), 2);

    // What else the loader reads as ANSI.SYS does.
    add("blanks past column 80 wrap", std::string(70, 'x') + std::string(20, ' ') + "\r\ny\r\n", 3);
    add("CR alone is dropped", "abc\rdef\r\n", 1);
    add("LF without CR", "one\ntwo\nthree\n", 3);
    add("cursor moves", "\r\nline2" + E + "[AUP" + E + "[3;5HX" + E + "[sY" + E + "[10CZ" + E + "[uW\r\n", 3);
    add("a Ctrl-Z ends the art", "shown\r\n\x1a" "not art\r\n", 1);
    differs(Kind::quirk, "ESC[K (ansilove does not erase)", E + "[44mab" + E + "[K" + E + "[0m\r\n",
            E + "[44mab" + std::string(78, ' ') + E + "[0m\r\n", 1);
    differs(Kind::quirk, "SGR 90-97 and 100-107 (ansilove ignores them)", E + "[91mA" + E + "[0;104mB" + E + "[0m\r\n",
            E + "[1;31mA" + E + "[0;5;44mB" + E + "[0m\r\n", 1);

    // Seeded random art of what both agree on.
    std::mt19937 rng(20261221);
    for (int i = 0; i < 30; ++i)
        add("random art " + std::to_string(i), random_art(rng, 5 + static_cast<int>(rng() % 60)));
    return cs;
}

const char* kind_name(Kind k)
{
    switch (k) {
    case Kind::identical: return "identical";
    case Kind::quirk: return "ansilove quirk";
    case Kind::rule: return "changed by rule";
    }
    return "";
}

// The SAUCE record of the saved file is the loaded one but for its file size
// (the saved art's bytes), and a height or a width the canvas changed by
// its rule (a width past 255).
void expect_record_kept(const std::string& original, const std::string& saved, int rows)
{
    const auto before = read_sauce(original);
    const auto after = read_sauce(saved);
    ASSERT_EQ(before.has_value(), after.has_value());
    if (!before)
        return;
    const size_t art = saved.size() - 1 - sauce_bytes(*after);
    for (size_t i = 0; i < sauce_record_bytes; ++i) {
        if (i >= 90 && i < 94)
            continue;
        if (i >= 98 && i < 100 && before->height() != 0 && before->height() != rows)
            continue;
        if (i >= 96 && i < 98 && before->width() > canvas_max_cols)
            continue;
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(after->record[i])),
                  static_cast<int>(static_cast<unsigned char>(before->record[i])))
            << "record byte " << i;
    }
    unsigned long size = 0;
    for (int k = 3; k >= 0; --k)
        size = size << 8 | static_cast<unsigned char>(after->record[90 + static_cast<size_t>(k)]);
    EXPECT_EQ(size, art);
    if (before->height() != 0) {
        EXPECT_EQ(after->height(), rows);
    }
    EXPECT_EQ(after->comments, before->comments);
}

TEST(Fidelity, AnsiloveDrawsTheSavedFileAsTheOriginalOrAsTheRuleSays)
{
    ScratchDir dir;
    std::map<Kind, int> counts;
    for (const Case& c : corpus()) {
        SCOPED_TRACE(c.name);
        write_file("original.ans", c.bytes);
        const Canvas canvas = load_canvas("original.ans").doc;
        if (c.rows != 0) {
            EXPECT_EQ(canvas.rows, c.rows);
        }
        EXPECT_EQ(canvas.width, c.width);
        const std::string saved = canvas_image(canvas);
        write_file("saved.ans", saved);

        // Saved, loaded and saved again: the same bytes.
        EXPECT_EQ(canvas_image(load_canvas("saved.ans").doc), saved);
        expect_record_kept(c.bytes, saved, canvas.rows);

        const Pixels before = ansilove_drawing(dir.path() / "original.ans");
        const Pixels after = ansilove_drawing(dir.path() / "saved.ans");
        ASSERT_EQ(before.error + after.error, "");
        if (c.kind == Kind::identical) {
            EXPECT_EQ(pixel_difference(after, before), "");
        } else {
            // The case is what it says: ansilove draws the original otherwise.
            EXPECT_NE(pixel_difference(after, before), "") << kind_name(c.kind) << " that is not one";
            write_file("reference.ans", c.reference);
            const Pixels reference = ansilove_drawing(dir.path() / "reference.ans");
            ASSERT_EQ(reference.error, "");
            EXPECT_EQ(pixel_difference(after, reference), "");
        }
        ++counts[c.kind];
    }
    std::printf("fidelity corpus: %d identical, %d ansilove quirk, %d changed by rule\n", counts[Kind::identical],
                counts[Kind::quirk], counts[Kind::rule]);
}

}  // namespace
}  // namespace tap::test
