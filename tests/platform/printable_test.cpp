// Names printed on a terminal: control bytes escaped, text kept.
#include "platform/printable.h"

#include <gtest/gtest.h>

#include "platform/codeset.h"

#include <string>

namespace tap {
namespace {

TEST(PrintableName, EscapesWhatATerminalCouldObey)
{
    set_terminal_utf8(true);
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"pic.ans", "pic.ans"},
        {"", ""},
        {"dir/with space/a\\b.ans", "dir/with space/a\\b.ans"},
        {"caf\xc3\xa9 \xe2\x96\x91.ans", "caf\xc3\xa9 \xe2\x96\x91.ans"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"a\x1b]0;title\x07z", "a\\x1b]0;title\\x07z"},
        {"\x1b[2J", "\\x1b[2J"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},
        {"c1 \xc2\x9d", "c1 \\xc2\\x9d"},
        {"no-break\xc2\xa0space", "no-break\xc2\xa0space"},
        {"raw \x9b" "31m", "raw \\x9b31m"},
        {"latin1 caf\xe9", "latin1 caf\\xe9"},
        {"cut \xe2\x96", "cut \\xe2\\x96"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        // Bidirectional controls: a right-to-left override would show
        // "pic\u202Esna.txt" as "pictxt.ans".
        {"pic\xe2\x80\xaesna.txt", "pic\\xe2\\x80\\xaesna.txt"},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad",
         "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad"},
        {"\xe2\x81\xa6" "a" "\xe2\x81\xa7" "b" "\xe2\x81\xa8" "c" "\xe2\x81\xa9",
         "\\xe2\\x81\\xa6a\\xe2\\x81\\xa7b\\xe2\\x81\\xa8c\\xe2\\x81\\xa9"},
        // Their neighbours are ordinary text: U+2029 (paragraph separator)
        // and U+202F (narrow no-break space) on either side of the first
        // range, U+2065 and U+206A on either side of the isolates.
        {"a\xe2\x80\xa9" "b\xe2\x80\xaf" "c", "a\xe2\x80\xa9" "b\xe2\x80\xaf" "c"},
        {"a\xe2\x81\xa5" "b\xe2\x81\xaa" "c", "a\xe2\x81\xa5" "b\xe2\x81\xaa" "c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable_name(c.in), c.out) << c.out;
}

// A terminal that does not read UTF-8 takes each byte alone, and reads some
// continuation bytes (0x80-0x9F) as controls: U+015D is C5 9D, 9D an OSC.
TEST(PrintableName, ForATerminalThatIsNotUtf8EveryHighByteIsEscaped)
{
    set_terminal_utf8(false);
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"pic.ans", "pic.ans"},
        {"caf\xc3\xa9.ans", "caf\\xc3\\xa9.ans"},
        {"\xc5\x9d", "\\xc5\\x9d"},
        {"a\x1b]0;t\x07", "a\\x1b]0;t\\x07"},
        {"latin1 caf\xe9", "latin1 caf\\xe9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable_name(c.in), c.out) << c.out;
    set_terminal_utf8(true);
}

TEST(PrintableName, NoByteOutputIsAControl)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const char c : printable_name(all)) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 0x20 && b < 0x7F) << int(b);
    }
}

}  // namespace
}  // namespace tap
