// A field wider than its view: the view scrolls sideways to keep the cursor
// in it, the cell left of it marks hidden text, and the text is edited as a
// whole field of its own length.
#include <string>

#include "iolib/directvideo.h"
#include "iolib/retcodes.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

constexpr int ctl(char letter) { return letter - '@'; }
constexpr int view_x = 3;
constexpr int view_width = 8;
constexpr int field_len = 20;

constexpr char none = ' ';
constexpr char left = 0x11;
constexpr char right = 0x10;
constexpr char both = 0x1D;

struct ViewCase {
    const char* name;
    Keys keys;           // Esc follows; the screen is read when Esc is
    char mode;           // insert
    std::string shown;   // the view's 8 cells
    char mark;           // the cell left of the view
    int cursor_x;        // screen column of the cursor
    std::string result;  // the text returned
};

const std::string text = "abcdefghijklmnop";
const Keys right9 = {4, 4, 4, 4, 4, 4, 4, 4, 4};

Keys plus(Keys a, const Keys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ScrollingField : public IolibTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ScrollingField, ShowsTheCursorsPartOfTheText)
{
    const ViewCase& tc = GetParam();
    insert = tc.mode;
    script(tc.keys);
    keys.esc();
    std::string shown, mark;
    int cursor_x = 0;
    keys.before_read = [&](int) {
        shown = page_text(view_x, 1, view_width);
        mark = page_text(view_x - 1, 1, 1);
        cursor_x = con::wherex();
    };
    std::string buf = text;
    buf.resize(field_len + 1, '\0');
    int c = 0;
    EXPECT_EQ(getstring(view_x, 1, &c, buf.data(), field_len, view_width), retcode::esc);
    EXPECT_EQ(shown, tc.shown) << page_dump();
    EXPECT_EQ(mark, std::string(1, tc.mark));
    EXPECT_EQ(cursor_x, tc.cursor_x);
    EXPECT_EQ(std::string(buf.c_str()), padded(tc.result, field_len));
    EXPECT_EQ(page_text(view_x + view_width, 1, 4), std::string(4, '\0')) << "written past the view";
}

INSTANTIATE_TEST_SUITE_P(
    Views, ScrollingField,
    ::testing::Values(
        ViewCase{"AtTheStart", {}, 0, "abcdefgh", right, 3, text},
        ViewCase{"RightWithinTheView", {4, 4, 4, 4, 4, 4, 4}, 0, "abcdefgh", right, 10, text},
        ViewCase{"RightPastTheViewScrollsByOne", right9, 0, "cdefghij", both, 10, text},
        ViewCase{"BackToTheStart", plus(right9, {ctl('Q'), 'S', 8}), 0, "abcdefgh", right, 3, text},
        ViewCase{"EndOfText", {ctl('Q'), 'D'}, 0, "klmnop  ", left, 10, text},
        ViewCase{"OverwriteAtTheEdge", plus(right9, {'X'}), 0, "defghiXk", both, 10, "abcdefghiXklmnop"},
        ViewCase{"InsertShowsTheShiftedView", plus(right9, {'X'}), 1, "defghiXj", both, 10, "abcdefghiXjklmnop"},
        ViewCase{"DeleteShowsTheView", plus(right9, {7}), 0, "cdefghik", both, 10, "abcdefghiklmnop"},
        ViewCase{"WordMovesScroll", {ctl('Q'), 'D', ctl('A')}, 0, "abcdefgh", right, 3, text}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IolibTest, CtrlYInAScrolledFieldShowsItsStartBlank)
{
    keys.key(ctl('Q')).key('D').ctrl('y');
    std::string buf = text;
    buf.resize(field_len + 1, '\0');
    int c = 0;
    EXPECT_EQ(getstring(view_x, 1, &c, buf.data(), field_len, view_width), retcode::ctrl_y);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(page_text(view_x - 1, 1, view_width + 1), std::string(1 + view_width, ' '));
}

// No wider than its view, the field is the plain one: the cell left of it
// is not touched.
TEST_F(IolibTest, AFieldThatFitsItsViewIsThePlainField)
{
    sputsxy(view_x - 1, 1, "#");
    keys.type("XY").esc();
    std::string buf = "abcdefgh";
    buf.resize(9, '\0');
    int c = 0;
    EXPECT_EQ(getstring(view_x, 1, &c, buf.data(), 8, 8), retcode::esc);
    EXPECT_EQ(std::string(buf.c_str()), "XYcdefgh");
    EXPECT_EQ(page_text(view_x - 1, 1, 9), "#XYcdefgh");
}

}  // namespace
}  // namespace tap::test
