// The SAUCE record: its fields, finding it at the end of a file, and the tail
// written after the art.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ansifile/sauce.h"

namespace tap {
namespace {

// Builds SAUCE records and comment blocks byte by byte, feeds them to read_sauce, and compares the
// fields it finds and the bytes sauce_tail writes with expected ones. The full layout is art, a
// Ctrl-Z, the comment block, then the 128-byte record; single cases leave out or damage a part.
// Tests patch and inspect records at fixed offsets, which follow from the order in which
// foreign_record appends its fields: size at 90, data and file type at 94 and 95, width at 96,
// height at 98, comment count at 104, flags at 105. A change to that order or to a field's length
// breaks them.
const std::string ctrl_z = "\x1a";

// A record as another program wrote it: title, author, group NUL-padded,
// date, size, data type 1 (character), file type 1 (ANSi), 80 x 59, the
// given comment count, flags 0x13 (iCE, 8-pixel font, square pixels), font.
std::string foreign_record(int comment_lines)
{
    // The pieces must add up to 128 bytes: 7 + 35 + 20 + 20 + 8 + 4 + 2 + 8 + 1 + 1 + 22.
    std::string r = "SAUCE00";
    // The string is taken by value because resize works in place; it would also cut a text longer
    // than its field.
    auto padded = [](std::string s, size_t n, char pad) {
        s.resize(n, pad);
        return s;
    };
    r += padded("Dawn Over Lake", 35, '\0');
    // Padded with blanks where title and group have NULs, so a reader has to strip both kinds to
    // give back the bare text.
    r += padded("ninja", 20, ' ');
    r += padded("ACiD", 20, '\0');
    r += "19961231";
    // The explicit length keeps the NULs, at which a plain literal would end. The low byte comes
    // first: 0x2710 is 10000.
    r += std::string("\x10\x27\x00\x00", 4);  // 10000 bytes
    r += "\x01\x01";
    r += std::string("\x50\x00\x3b\x00\x00\x00\x00\x00", 8);
    r += static_cast<char>(comment_lines);
    r += '\x13';
    r += padded("IBM VGA", 22, '\0');
    return r;
}

std::string comment_block(int lines)
{
    // Five bytes of id and 64 per line, so two lines make 133 bytes. The block carries no count of
    // its own; the record after it must be given the same number.
    std::string b = "COMNT";
    for (int i = 0; i < lines; ++i) {
        std::string line = "comment line " + std::to_string(i + 1);
        line.resize(64, ' ');
        b += line;
    }
    return b;
}

TEST(Sauce, ReadsTheFieldsOfAForeignRecord)
{
    const std::string rec = foreign_record(0);
    ASSERT_EQ(rec.size(), 128u);
    const auto s = read_sauce("art" + ctrl_z + rec);
    ASSERT_TRUE(s.has_value());
    // The whole record is kept byte for byte, including fields that have no accessor here.
    EXPECT_EQ(std::string(s->record.data(), 128), rec);
    EXPECT_EQ(s->title(), "Dawn Over Lake");
    EXPECT_EQ(s->author(), "ninja");
    EXPECT_EQ(s->group(), "ACiD");
    EXPECT_TRUE(s->ice());
    EXPECT_EQ(s->height(), 59);
    EXPECT_TRUE(s->comments.empty());
}

TEST(Sauce, FindsTheRecordOrIgnoresIt)
{
    const std::string rec = foreign_record(0);
    const std::string with2 = foreign_record(2);
    struct Case {
        const char* name;
        std::string file;
        bool found;
        size_t comments;
    };
    // The record counts only as the very last 128 bytes, so one byte after it hides it. A missing
    // or short comment block costs just the comments: with a count of 2 the block needs 133 bytes,
    // but one line gives 69, and the record is still found with no comments.
    const Case cases[] = {
        {"no record", "plain art\r\n", false, 0},
        {"empty file", "", false, 0},
        {"the record alone is the whole file", rec, true, 0},
        {"no Ctrl-Z before the record", "art" + rec, true, 0},
        {"a record cut short", "art" + ctrl_z + rec.substr(0, 100), false, 0},
        {"a record with a byte more after it", "art" + ctrl_z + rec + "x", false, 0},
        {"another version", "art" + ctrl_z + "SAUCE01" + rec.substr(7), false, 0},
        {"a damaged id", "art" + ctrl_z + "SAUCX00" + rec.substr(7), false, 0},
        {"two comment lines", "art" + ctrl_z + comment_block(2) + with2, true, 2},
        {"comment lines counted but their block missing", "art" + ctrl_z + with2, true, 0},
        {"a block too short for its count", ctrl_z + comment_block(1) + with2, true, 0},
    };
    for (const auto& c : cases) {
        const auto s = read_sauce(c.file);
        ASSERT_EQ(s.has_value(), c.found) << c.name;
        // A case that expects no record ends here, as there is nothing to dereference.
        if (!s)
            continue;
        EXPECT_EQ(s->comments.size(), c.comments) << c.name;
        EXPECT_EQ(s->title(), "Dawn Over Lake") << c.name;
    }
}

TEST(Sauce, KeepsTheCommentLinesAsStored)
{
    const auto s = read_sauce("art" + ctrl_z + comment_block(3) + foreign_record(3));
    ASSERT_TRUE(s.has_value());
    ASSERT_EQ(s->comments.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s->comments[i].size(), 64u);
        // rfind from position 0 can match only at the start, so this is a prefix test; the blanks
        // after the text stay in the stored line.
        EXPECT_EQ(s->comments[i].rfind("comment line " + std::to_string(i + 1), 0), 0u);
    }
    // The Ctrl-Z is not counted: 128 + 5 + 192 is 325.
    EXPECT_EQ(sauce_bytes(*s), 128u + 5 + 3 * 64);
}

TEST(Sauce, TheTailBringsSizeWidthHeightAndCountUpToDate)
{
    auto s = read_sauce("art" + ctrl_z + comment_block(2) + foreign_record(2));
    ASSERT_TRUE(s.has_value());
    // 70000 is 0x11170 and needs a third byte of the size field; 300 is 0x012C and needs both
    // bytes of the height.
    const std::string tail = sauce_tail(*s, 70000, 300);
    ASSERT_EQ(tail.size(), 1 + 5 + 2 * 64 + 128u);
    EXPECT_EQ(tail.substr(0, 1 + 5 + 128), ctrl_z + comment_block(2));
    std::string expected = foreign_record(2);
    expected.replace(90, 4, std::string("\x70\x11\x01\x00", 4));  // 70000
    expected.replace(96, 4, std::string("\x50\x00\x2c\x01", 4));  // 80, 300
    EXPECT_EQ(tail.substr(tail.size() - 128), expected);

    // The count follows the lines written: none left, no block and a count of 0.
    s->comments.clear();
    const std::string bare = sauce_tail(*s, 3, 25);
    ASSERT_EQ(bare.size(), 129u);
    EXPECT_EQ(bare[0], '\x1a');
    EXPECT_EQ(bare[1 + 104], '\0');
}

// Only the file size always changes. A width or height changes only in a
// character file whose TInfo fields are columns and rows, and only where it
// is not 0; other data types keep their fields as they are.
TEST(Sauce, TheTailKeepsTheFieldsItHasNoSizeFor)
{
    const struct {
        const char* name;
        char datatype, filetype;
        int tinfo1, tinfo2;
        bool sized;  // TInfo1 and TInfo2 become 80 and the height
    } cases[] = {
        {"ASCII", 1, 0, 80, 59, true},      {"ANSi", 1, 1, 80, 59, true},     {"ANSiMation", 1, 2, 80, 59, true},
        {"PCBoard", 1, 4, 80, 59, true},    {"Avatar", 1, 5, 80, 59, true},   {"TundraDraw", 1, 8, 80, 59, true},
        {"RIP (pixels)", 1, 3, 640, 350, false}, {"HTML", 1, 6, 7, 9, false}, {"source", 1, 7, 7, 9, false},
        {"none", 0, 0, 7, 9, false},        {"bitmap", 2, 0, 640, 480, false}, {"BinaryText", 5, 80, 7, 9, false},
        {"XBin", 6, 0, 160, 50, false},     {"executable", 8, 0, 7, 9, false},
    };
    for (const auto& k : cases) {
        std::string record = foreign_record(0);
        record[94] = k.datatype;
        record[95] = k.filetype;
        // Stores a 16-bit field low byte first, so 640 (0x0280) becomes 80 02 in hex.
        const auto put16 = [&](size_t at, int v) {
            record[at] = static_cast<char>(v & 0xFF);
            record[at + 1] = static_cast<char>(v >> 8);
        };
        put16(96, k.tinfo1);
        put16(98, k.tinfo2);
        auto s = read_sauce("art" + ctrl_z + record);
        ASSERT_TRUE(s.has_value()) << k.name;
        EXPECT_EQ(s->character_size(), k.sized) << k.name;
        // Starting from the input record makes the comparison cover every byte, so a change to a
        // field that should be kept fails too.
        std::string expected = record;
        expected.replace(90, 4, std::string("\x03\x00\x00\x00", 4));
        if (k.sized)
            expected.replace(96, 4, std::string("\x50\x00\x2c\x01", 4));  // 80, 300
        EXPECT_EQ(sauce_tail(*s, 3, 300).substr(1), expected) << k.name;
    }

    // A width or height left 0 stays 0; the other is brought up to date.
    std::string record = foreign_record(0);
    record.replace(96, 2, std::string(2, '\0'));
    auto s = read_sauce("art" + ctrl_z + record);
    ASSERT_TRUE(s.has_value());
    // The 1 skips the Ctrl-Z that leads the tail; the four bytes are width and height together.
    EXPECT_EQ(sauce_tail(*s, 3, 300).substr(1 + 96, 4), std::string("\x00\x00\x2c\x01", 4));
    record = foreign_record(0);
    record.replace(98, 2, std::string(2, '\0'));
    s = read_sauce("art" + ctrl_z + record);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->height(), 0);
    EXPECT_EQ(sauce_tail(*s, 3, 300).substr(1 + 96, 4), std::string("\x50\x00\x00\x00", 4));

    // A canvas of another width than 80 writes it over a width left 0 too:
    // viewers and a later load would take 0 for 80.
    record = foreign_record(0);
    record.replace(96, 2, std::string(2, '\0'));
    s = read_sauce("art" + ctrl_z + record);
    ASSERT_TRUE(s.has_value());
    // The last argument is the canvas width. At 80 the 0 stays, while 160 (0xA0) and 1 are both
    // written over it.
    EXPECT_EQ(sauce_tail(*s, 3, 300, 80).substr(1 + 96, 2), std::string(2, '\0'));
    EXPECT_EQ(sauce_tail(*s, 3, 300, 160).substr(1 + 96, 2), std::string("\xa0\x00", 2));
    EXPECT_EQ(sauce_tail(*s, 3, 300, 1).substr(1 + 96, 2), std::string("\x01\x00", 2));
}

TEST(Sauce, WrittenThenReadGivesTheRecordBack)
{
    auto s = read_sauce(ctrl_z + comment_block(1) + foreign_record(1));
    ASSERT_TRUE(s.has_value());
    const std::string art = "\x1b[0;37;40mhello\r\n";
    // The size handed over is that of the art alone, 17 bytes, without the Ctrl-Z or the tail.
    const std::string tail = sauce_tail(*s, art.size(), 59);
    const auto back = read_sauce(art + tail);
    ASSERT_TRUE(back.has_value());
    // Compared with the tail's record and not with the one in s, whose size field still says
    // 10000.
    EXPECT_EQ(back->record, read_sauce(tail)->record);
    EXPECT_EQ(back->comments, s->comments);
    EXPECT_EQ(back->height(), 59);
    // The tail is 1 + 69 + 128 = 198 bytes and sauce_bytes gives 197, so cutting the record off
    // this way leaves 18 bytes: the art and its Ctrl-Z.
    EXPECT_EQ(art.size() + tail.size() - sauce_bytes(*back), art.size() + 1);  // the Ctrl-Z stays with the art
}

TEST(Sauce, TextFieldsArePaddedWithBlanksAndCut)
{
    auto s = Sauce::blank();
    struct Case {
        std::string given, title, author, group;
    };
    // One object goes through all the cases, so each setter must also clear what a longer text
    // left behind: "trailing" follows a field full of x. The 40-byte text is cut to 35 for the
    // title and to 20 for the other two.
    const Case cases[] = {
        {"Short", "Short", "Short", "Short"},
        {"", "", "", ""},
        {std::string(40, 'x'), std::string(35, 'x'), std::string(20, 'x'), std::string(20, 'x')},
        {"trailing   ", "trailing", "trailing", "trailing"},
    };
    for (const auto& c : cases) {
        s.set_title(c.given);
        s.set_author(c.given);
        s.set_group(c.given);
        EXPECT_EQ(s.title(), c.title);
        EXPECT_EQ(s.author(), c.author);
        EXPECT_EQ(s.group(), c.group);
    }
    s.set_title("Title");
    s.set_author("Author");
    s.set_group("Group");
    // Blank padding in the record; the fields next to each other untouched.
    EXPECT_EQ(std::string(s.record.data() + 7, 35), "Title" + std::string(30, ' '));
    // Title, author and group lie at 7 to 41, 42 to 61 and 62 to 81 without a gap, so a setter
    // that wrote too far would damage its neighbour.
    EXPECT_EQ(std::string(s.record.data() + 42, 20), "Author" + std::string(14, ' '));
    EXPECT_EQ(std::string(s.record.data() + 62, 20), "Group" + std::string(15, ' '));
    EXPECT_EQ(std::string(s.record.data(), 7), "SAUCE00");
}

TEST(Sauce, TheIceFlagIsBitZeroOnly)
{
    auto s = *read_sauce(foreign_record(0));
    s.set_ice(false);
    EXPECT_FALSE(s.ice());
    // 0x13 without bit 0 is 0x12; bits 1 and 4 must survive both calls.
    EXPECT_EQ(s.record[105], '\x12');
    s.set_ice(true);
    EXPECT_TRUE(s.ice());
    EXPECT_EQ(s.record[105], '\x13');
}

TEST(Sauce, ABlankRecordIsANewAnsiCharacterFile)
{
    const Sauce s = Sauce::blank();
    EXPECT_EQ(std::string(s.record.data(), 7), "SAUCE00");
    // The eight date bytes are checked only for being digits, so the test depends on no particular
    // day.
    for (int i = 82; i < 90; ++i)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(s.record[i]))) << "date byte " << i;
    EXPECT_EQ(s.record[94], 1);   // character
    EXPECT_EQ(s.record[95], 1);   // ANSi
    EXPECT_EQ(s.record[96], 80);  // width
    EXPECT_EQ(s.height(), 25);
    EXPECT_FALSE(s.ice());
    EXPECT_TRUE(s.comments.empty());
    EXPECT_EQ(s.title(), "");
    // A file holding it finds it again.
    EXPECT_TRUE(read_sauce("x" + sauce_tail(s, 1, 25)).has_value());
}

}  // namespace
}  // namespace tap
