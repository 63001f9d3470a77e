// A canvas of 160 columns in an 80-column terminal: made with --width=160,
// typed on and drawn on past column 80 as the view scrolls sideways, saved
// 160 wide with a SAUCE record that says so, and opened again at that width
// from the record alone.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <vterm.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

constexpr int wide = 160;

// Art as a viewer of its width shows it: libvterm, 160 columns, 8-bit. It
// shows a byte from 0xA0 up as its low seven bits, so a line-drawing glyph
// is checked by that and its place.
class Viewer {
public:
    explicit Viewer(std::string_view art) : vt_(vterm_new(30, wide), vterm_free)
    {
        vterm_set_utf8(vt_.get(), 0);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_reset(screen_, 1);
        vterm_input_write(vt_.get(), art.data(), art.size());
    }
    std::string text(int row, int col, int n) const  // from 1
    {
        std::string out;
        for (int c = col; c < col + n; ++c) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell);
            out += cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
        }
        return out;
    }

private:
    std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
    VTermScreen* screen_ = nullptr;
};

void right(Session& s, int n)
{
    for (int i = 0; i < n; ++i)
        s.key(VTERM_KEY_RIGHT);
}

std::string low7(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(c & 0x7F);
    return s;
}

int le16(const std::string& record, size_t at)
{
    return static_cast<unsigned char>(record[at]) | static_cast<unsigned char>(record[at + 1]) << 8;
}

TEST(CanvasWidths, ATypedAndDrawnWideCanvasIsSavedAtItsWidth)
{
    TempDir dir;
    {
        Session s(Launch{TAP_BINARY, {"--canvas", "--width=160", "wide.ans"}, dir.path()});
        wait_editing(s);
        s.type("left");
        right(s, 95);  // to column 100: the view moved on by half its width at 81
        s.wait_for([&] { return s.shows(24, 1, "Row:  1  Col:100") && s.shows(24, 51, "◄41"); },
                   "column 100, columns 41-120 in view");
        EXPECT_EQ(s.cursor(), (Cursor{1, 60}));
        s.type("FAR");
        s.key(VTERM_KEY_DOWN);
        s.type("NEXT");
        s.wait_for([&] { return s.shows(1, 60, "FAR") && s.shows(2, 63, "NEXT"); }, "the typing in view");
        EXPECT_EQ(s.text(1, 1, 59), std::string(59, ' ')) << "canvas columns 41-99: nothing; \"left\" out of view";

        // A box from column 110 of row 3 to column 130 of row 5: the view
        // follows the second corner, then the cursor back to the first.
        s.key(VTERM_KEY_DOWN);
        right(s, 3);
        s.wait_for_text(24, 1, "Row:  3  Col:110");
        s.fkey(7);
        s.key(VTERM_KEY_DOWN);
        s.key(VTERM_KEY_DOWN);
        right(s, 20);
        s.wait_for([&] { return s.shows(24, 1, "Row:  5  Col:130") && s.shows(24, 51, "◄81"); },
                   "the second corner, columns 81-160 in view");
        s.fkey(7);
        s.wait_for([&] { return s.shows(3, 30, "┌────") && s.shows(5, 50, "┘") && s.shows(24, 1, "Row:  3  Col:110"); },
                   "the box in view");
        EXPECT_TRUE(s.shows(1, 20, "FAR")) << s.dump();

        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.key(VTERM_KEY_ENTER);
        EXPECT_EQ(s.wait_exit(), 0);
    }

    const std::string saved = read_file(dir.path() / "wide.ans");
    const size_t eof = saved.find('\x1a');
    ASSERT_NE(eof, std::string::npos);
    ASSERT_EQ(saved.size(), eof + 1 + 128) << "the art, Ctrl-Z and a record";
    const std::string record = saved.substr(eof + 1);
    EXPECT_EQ(record.substr(0, 7), "SAUCE00");
    EXPECT_EQ(record[94], 1) << "character art";
    EXPECT_EQ(record[95], 1) << "ANSi";
    EXPECT_EQ(le16(record, 96), wide);
    EXPECT_EQ(le16(record, 98), 25);

    const Viewer shown(std::string_view(saved).substr(0, eof));
    EXPECT_EQ(shown.text(1, 1, 5), "left ");
    EXPECT_EQ(shown.text(1, 99, 5), " FAR ");
    EXPECT_EQ(shown.text(2, 102, 6), " NEXT ");
    EXPECT_EQ(shown.text(3, 109, 23), low7(" \xda" + std::string(19, '\xc4') + "\xbf "));
    EXPECT_EQ(shown.text(4, 110, 21), low7("\xb3" + std::string(19, ' ') + "\xb3"));
    EXPECT_EQ(shown.text(5, 110, 21), low7("\xc0" + std::string(19, '\xc4') + "\xd9"));
    EXPECT_NE(saved.find("\xda" + std::string(19, '\xc4') + "\xbf"), std::string::npos) << "the glyphs themselves";
    EXPECT_EQ(shown.text(6, 1, wide), std::string(wide, ' '));

    // Opened again without --width: the record gives the width.
    Session again(Launch{TAP_BINARY, {"--canvas", "wide.ans"}, dir.path()});
    again.wait_for([&] { return again.shows(24, 43, "of 25") && again.shows(1, 1, "left"); }, "the canvas again");
    right(again, 99);
    again.wait_for([&] { return again.shows(24, 1, "Row:  1  Col:100") && again.shows(1, 60, "FAR"); },
                   "column 100 of 160 in view");
    again.key(VTERM_KEY_END);
    again.wait_for_text(25, 1, "Output file [.ANS]? ");
    again.ctrl('y');  // not changed: leaves without a question
    EXPECT_EQ(again.wait_exit(), 0);
}

}  // namespace
}  // namespace tap::e2e
