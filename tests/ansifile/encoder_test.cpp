// The bytes of an ANSI screen file, from the workspace.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ansifile/encoder.h"
#include "saving/writer.h"
#include "tests/ansifile/ansifile_fixture.h"

namespace tap {
namespace {

using test::set_attrs;
using test::set_row;

// Checks the bytes made from the shared workspace: the colour sequence for one attribute, the
// trimming of a row, and the whole file image. The tables hold functions that paint the workspace,
// and the loops clear it before running each one, because cells left by one case would otherwise
// show up in the next. The expected bytes are written out by hand or built from plain strings, not
// taken from the encoder.
std::string sgr(int attrib)
{
    std::string s;
    append_sgr(s, attrib);
    return s;
}

// The attribute's low three bits give the foreground, bit 3 the intensity and bits 4 to 6 the
// background, with colours renumbered from VGA to ANSI order. So 0x1E is bright, foreground 6 (33)
// on background 1 (44). Bit 7, blink, is not encoded: 0x8F gives the same bytes as 0x0F.
TEST(Sgr, EncodesIntensityForegroundAndBackground)
{
    const struct {
        int attr;
        const char* bytes;
    } cases[] = {
        {0x07, "\x1b[0;37;40m"}, {0x0F, "\x1b[1;37;40m"}, {0x1E, "\x1b[1;33;44m"}, {0x70, "\x1b[0;30;47m"},
        {0x8F, "\x1b[1;37;40m"}, {0x00, "\x1b[0;30;40m"}, {0x4C, "\x1b[1;31;41m"}, {0x25, "\x1b[0;35;42m"},
        {0x63, "\x1b[0;36;43m"}, {0xFF, "\x1b[1;37;47m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sgr(c.attr), c.bytes) << "attribute " << c.attr;
    // Both colours take two digits and the intensity is always written as 0 or 1, so the length
    // never varies.
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(sgr(a).size(), 10u) << "attribute " << a;
}

struct ImageCase {
    const char* name;
    // Runs in the test loop, after the workspace is cleared, not when the table is built.
    std::function<void()> workspace;
    std::string bytes;
};

std::string line_ends(int n)
{
    std::string ends;
    for (int i = 0; i < n; ++i)
        ends += "\r\n";
    return ends;
}

// 39 bytes: three sequences of 10, five characters and two line ends. The last blank of the second
// row is kept because it lies on red.
const std::string hi_example =
    "\x1b[1;33;44m" "Hi\r\n" "\x1b[0;37;40m" "ok" "\x1b[0;30;41m" " \r\n";

TEST(AnsiImage, ByteForByte)
{
    const std::string a80(80, 'a');
    const ImageCase cases[] = {
        {"an empty workspace, top-left 0x0F: 10 bytes", [] {}, "\x1b[1;37;40m"},
        {"an empty workspace, top-left 0: 20 bytes", [] { set_attrs(0, 0, 1, 0x00); },
         "\x1b[0;30;40m\x1b[0;37;40m"},
        {"the worked example: 39 bytes",
         [] {
             set_row(0, std::string("Hi") + std::string(78, ' '), 0x0F);
             // The 0x0F left on the rest of the row never reaches the file, since those cells are
             // blanks on black and are trimmed.
             set_attrs(0, 0, 2, 0x1E);
             set_row(1, std::string("ok ") + std::string(77, ' '), 0x07);
             set_attrs(1, 2, 1, 0x40);
         },
         hi_example},
        {"an empty row before the last is a bare line end; rows after the last are not written",
         [] {
             set_row(1, "x", 0x0F);
             set_row(2, std::string(80, ' '), 0x07);
         },
         "\x1b[1;37;40m" "\r\n" "x\r\n"},
        {"a row of 80 gets no line end", [a80] { set_row(0, a80, 0x0F); set_row(1, "b", 0x0F); },
         "\x1b[1;37;40m" + a80 + "b\r\n"},
        {"trailing blanks on black go, whatever their foreground or blink",
         [] {
             set_row(0, "a   ", 0x0F);
             // 0x8F, 0x07 and 0x8C all have background 0, so the three blanks go and their
             // attributes cause no sequence.
             set_attrs(0, 1, 1, 0x8F);
             set_attrs(0, 2, 1, 0x07);
             set_attrs(0, 3, 1, 0x8C);
         },
         "\x1b[1;37;40m" "a\r\n"},
        {"a trailing blank on colour stays, and so does every blank before it",
         [] {
             set_row(0, "a   ", 0x0F);
             // From the right, column 3 is on black and goes; column 2 is on blue and ends the
             // trimming, so column 1 stays too although it is on black.
             set_attrs(0, 2, 1, 0x10);
             set_attrs(0, 3, 1, 0x07);
         },
         "\x1b[1;37;40m" "a " "\x1b[0;30;44m" " \r\n"},
        {"a coloured blank in column 80 makes a row of 80",
         [] {
             set_row(0, std::string(79, 'z') + " ", 0x07);
             // The blank on grey keeps the row at its full 80 cells, so no line end follows it.
             // The next row starts with the same attribute and needs no new sequence.
             set_attrs(0, 79, 1, 0x70);
             set_row(1, "y", 0x70);
         },
         "\x1b[0;37;40m" + std::string(79, 'z') + "\x1b[0;30;47m" " y\r\n"},
        {"a change of the blink bit alone repeats the sequence",
         [] {
             set_row(0, "ab", 0x0F);
             // Attributes are compared with their blink bit, so 0x0F to 0x8F counts as a change
             // although both encode to the same bytes.
             set_attrs(0, 1, 1, 0x8F);
         },
         "\x1b[1;37;40m" "a" "\x1b[1;37;40m" "b\r\n"},
        {"a line-feed cell is a line end", [] { set_row(0, "a\nb", 0x0F); }, "\x1b[1;37;40m" "a\r\nb\r\n"},
        {"a last attribute of 0 closes with ESC[0;37;40m",
         [] {
             set_row(0, "ab", 0x0F);
             // The closing sequence comes after the last line end, not straight after the cell.
             set_attrs(0, 1, 1, 0x00);
         },
         "\x1b[1;37;40m" "a" "\x1b[0;30;40m" "b\r\n" "\x1b[0;37;40m"},
        {"control and high bytes are written as they are",
         [] { set_row(0, "\x01\x07\x09\x7f\xb0\xdb\xff", 0x0F); },
         "\x1b[1;37;40m" "\x01\x07\x09\x7f\xb0\xdb\xff\r\n"},
        {"rows 22 and 23 are not written",
         [] {
             // Row 21 is the last one that can be written; the 21 empty rows above it each give a
             // bare line end.
             set_row(21, "last", 0x0F);
             set_row(22, "never", 0x0F);
             set_row(23, "never", 0x0F);
         },
         "\x1b[1;37;40m" + line_ends(21) + "last\r\n"},
    };
    for (const auto& c : cases) {
        test::clear_workspace();
        c.workspace();
        EXPECT_EQ(ansi_image(), c.bytes) << c.name;
    }
}

TEST(AnsiImage, LeavesTheWorkspaceAsItWas)
{
    test::clear_workspace();
    // The trailing blanks matter: trimming them in the workspace itself, as ctrim does, would make
    // the comparison fail.
    set_row(0, "a   ", 0x07);
    const grid before = screen;
    ansi_image();
    EXPECT_EQ(screen, before);
}

TEST(Ctrim, TrimsTheWorkspaceRowInPlace)
{
    const struct {
        const char* name;
        std::string text;
        std::function<void()> attrs;
        std::string trimmed;
    } cases[] = {
        {"blanks on black go", "ab   ", [] {}, "ab"},
        {"a blank on colour stops the walk", "ab   ", [] { set_attrs(0, 3, 1, 0x30); }, "ab  "},
        {"foreground and blink play no part", "ab  ", [] { set_attrs(0, 2, 2, 0x8E); }, "ab"},
        {"a row of blanks on black becomes empty", std::string(80, ' '), [] {}, ""},
        {"an inner blank stays", "a b", [] {}, "a b"},
    };
    for (const auto& c : cases) {
        test::clear_workspace();
        set_row(0, c.text, 0x07);
        c.attrs();
        ctrim(0);
        // The row is read as a C string from the start of the screen, so the trimmed row must end
        // in a NUL, and this works for row 0 alone.
        EXPECT_STREQ(screen.data(), c.trimmed.c_str()) << c.name;
    }
}

TEST(Changecolor, AppendsToTheFileImage)
{
    // The string starts non-empty to show that what is already there is kept.
    std::string otfile = "x";
    changecolor(otfile, 0x1E);
    EXPECT_EQ(otfile, "x\x1b[1;33;44m");
}

}  // namespace
}  // namespace tap
