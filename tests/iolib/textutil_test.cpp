// pad, trim and strdel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iolib/textutil.h"

namespace tap {
namespace {

// Table-driven tests of three functions that change a C string in place. Each test copies its
// row's text into a writable buffer, makes the call and reads the result up to the NUL.
struct PadCase {
    std::string text;
    int len;
    std::string result;
};

class Pad : public ::testing::TestWithParam<PadCase> {};

TEST_P(Pad, MakesTextExactlyLenLong)
{
    const PadCase& tc = GetParam();
    std::vector<char> buf(32, 'Z');  // room beyond len: must stay untouched
    std::copy(tc.text.begin(), tc.text.end(), buf.begin());
    buf[tc.text.size()] = '\0';
    pad(buf.data(), tc.len);
    EXPECT_EQ(std::string(buf.data()), tc.result);
    // Neither the old text with its NUL nor the new one reaches this byte. "ab" padded to 5 ends
    // with a NUL at 5, so checking starts at 6; "abcdefg" cut to 5 still has its old NUL at 7, so
    // it starts at 8.
    const size_t untouched_from = std::max(tc.text.size(), static_cast<size_t>(tc.len)) + 1;
    for (size_t i = untouched_from; i < buf.size(); ++i)
        EXPECT_EQ(buf[i], 'Z') << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Pad,
                         ::testing::Values(PadCase{"ab", 5, "ab   "}, PadCase{"abcdefg", 5, "abcde"},
                                           PadCase{"", 3, "   "}, PadCase{"abc", 3, "abc"},
                                           PadCase{"abc", 0, ""}, PadCase{"a  ", 1, "a"}));

struct TrimCase {
    std::string text;
    std::string result;
};

class Trim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trim, CutsTrailingBlanksAndLineFeeds)
{
    std::string buf = GetParam().text;
    trim(buf.data());
    // Read through c_str(), because buf keeps its old size when a NUL is written inside it.
    EXPECT_EQ(std::string(buf.c_str()), GetParam().result);
}

// Only blanks and line feeds are cut, and cutting stops at the first other character: "ab\r "
// loses its blank but keeps the \r. Texts of nothing but blanks must stop at the start of the
// buffer.
INSTANTIATE_TEST_SUITE_P(Cases, Trim,
                         ::testing::Values(TrimCase{"ab \n ", "ab"}, TrimCase{"   ", ""}, TrimCase{"", ""},
                                           TrimCase{" a b ", " a b"}, TrimCase{"ab\r ", "ab\r"},
                                           TrimCase{"ab\t", "ab\t"}, TrimCase{"\n\n", ""},
                                           TrimCase{"x", "x"}));

struct StrdelCase {
    std::string text;
    int start;
    int count;
    std::string result;
};

class Strdel : public ::testing::TestWithParam<StrdelCase> {};

TEST_P(Strdel, RemovesCharactersAndReturnsText)
{
    const StrdelCase& tc = GetParam();
    std::string buf = tc.text;
    char* st = buf.data();
    // The pointer passed in comes back, so a call can be used inside an expression.
    EXPECT_EQ(strdel(st, tc.start, tc.count), st);
    EXPECT_EQ(std::string(st), tc.result);
}

// start counts from 0: removing 2 at 1 from "abcdef" takes out "bc" and leaves "adef". In these
// rows start + count stays within the text.
INSTANTIATE_TEST_SUITE_P(Cases, Strdel,
                         ::testing::Values(StrdelCase{"abcdef", 1, 2, "adef"}, StrdelCase{"abcdef", 1, 0, "abcdef"},
                                           StrdelCase{"abcdef", 0, 6, ""}, StrdelCase{"abcdef", 4, 2, "abcd"},
                                           StrdelCase{"abcdef", 0, 1, "bcdef"}, StrdelCase{"", 0, 0, ""}));

}  // namespace
}  // namespace tap
