// File names: CP437 screen text to UTF-8 paths.
#include <gtest/gtest.h>

#include <string>

#include "ansifile/filename.h"
#include "platform/utf8.h"
#include "tests/ansifile/ansifile_fixture.h"

namespace tap {
namespace {

// Checks which byte strings count as UTF-8 and which path a typed file name becomes. The first
// table refuses sequences cut short, overlong forms, a surrogate and a code point past U+10FFFF,
// and accepts the empty string. The second needs a file on disk, because an existing name takes
// precedence over conversion from CP437.
TEST(IsUtf8, Table)
{
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain.ans", true},           {"caf\xc3\xa9", true},   {"\xe2\x95\x94", true},  {"\xf0\x9f\x98\x80", true},
        {"caf\x82", false},            {"caf\xe9", false},      {"\xc3", false},         {"\xe2\x95", false},
        {"\xc0\xaf", false},           {"\xe0\x80\xaf", false}, {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false},
        {"\xb0\xb1\xb2", false},       {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(NameToPath, UsesUtf8AsItIsAndConvertsCp437)
{
    test::ScratchDir dir;
    // Must exist before the table runs: without it, the byte E9 would be taken as CP437 and the
    // last name converted.
    test::write_file("caf\xe9.ans", "");
    const struct {
        std::string name;
        std::string path;
    } cases[] = {
        {"pic.ans", "pic.ans"},
        {"caf\xc3\xa9.ans", "caf\xc3\xa9.ans"},            // UTF-8 as given
        {"caf\x82.ans", "caf\xc3\xa9.ans"},                // typed in CP437
        {"\xc9\xcd\xbb.ans", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97.ans"},
        {"caf\xe9.ans", "caf\xe9.ans"},                    // an existing file, exactly as given
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_to_path(c.name), c.path) << c.name;
}

}  // namespace
}  // namespace tap
