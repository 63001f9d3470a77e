// Leaving through the output-name prompt, in both modes: Esc goes back to
// editing with the screen, the cursor and a pending corner as they were;
// a blank name leaves without saving, but asks first when the work was
// changed, and anything but Y brings the name back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/screen_image.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

constexpr const char* kPrompt = "Output file [.ANS]? ";
const std::string kPicture = "Hello\r\nworld\r\n";

// The editor on pic.ans (kPicture) in dir, in canvas mode or not.
Launch on_picture(const TempDir& dir, bool canvas)
{
    write_file(dir.path() / "pic.ans", kPicture);
    std::vector<std::string> args = {"pic.ans"};
    if (canvas)
        args.insert(args.begin(), "--canvas");
    return Launch{TAP_BINARY, args, dir.path()};
}

void wait_prompt(Session& s, std::string_view field)
{
    s.wait_for([&] { return s.shows(25, 1, kPrompt) && s.shows(25, 25, field); }, "the name prompt");
}

// End, a name typed and Esc: the screen comes back exactly as it was, and
// the editing state with it (the cursor, insert mode, the paint's first
// corner: a second F3 paints from it). The next End offers the name afresh.
TEST(LeavePrompt, EscAtTheNameGoesBackToEditingAsItWas)
{
    for (const bool canvas : {false, true}) {
        SCOPED_TRACE(canvas ? "canvas" : "default");
        TempDir dir;
        Session s(on_picture(dir, canvas));
        wait_editing(s);
        s.key(VTERM_KEY_DOWN);
        s.key(VTERM_KEY_DOWN);
        for (int i = 0; i < 6; ++i)
            s.key(VTERM_KEY_RIGHT);
        s.fkey(3);  // the paint's first corner, on row 3, column 7
        s.type("ab");
        s.key(VTERM_KEY_INS);
        s.wait_for([&] { return s.shows(3, 7, "ab") && s.shows(24, 24, "<col>") && s.shows(24, 30, " INSERT") &&
                                s.cursor() == Cursor{3, 9}; },
                   "the typing, the corner and insert mode");
        // The foreground of a blank, which nothing shows, is left out.
        const std::vector<std::string> before = screen_image(s, Session::kRows, true);

        s.key(VTERM_KEY_END);
        wait_prompt(s, "pic ");
        s.type("zz");
        s.wait_for_text(25, 25, "zz");
        s.key(VTERM_KEY_ESCAPE);
        const auto shown = [&] { return screen_image(s, Session::kRows, true); };
        s.wait_for([&] { return shown() == before; }, "the screen as it was");
        s.settle(50ms);
        EXPECT_EQ(shown(), before);

        s.type("c");  // inserted at the cursor
        s.key(VTERM_KEY_DOWN);
        s.fkey(3);    // the second corner, on row 4, column 10
        s.wait_for([&] { return s.shows(3, 7, "abc") && s.bg(4, 10) == 1 && s.shows(24, 24, "     "); },
                   "the typing and the paint");
        EXPECT_EQ(s.bg(3, 7), 1);
        EXPECT_EQ(s.bg(4, 6), 0);
        EXPECT_EQ(s.bg(4, 11), 0);
        EXPECT_EQ(s.cursor(), (Cursor{3, 7}));  // back on the first corner

        s.key(VTERM_KEY_END);
        wait_prompt(s, "pic ");
        s.key(VTERM_KEY_ENTER);
        EXPECT_EQ(s.wait_exit(), 0);
        EXPECT_EQ(s.restore_problems(), "");
        EXPECT_NE(read_file(dir.path() / "pic.ans").find("abc"), std::string::npos);
        EXPECT_NE(row_showing(s, "Saved pic.ans ("), 0) << s.dump();
    }
}

// A blank name after a change asks "Leave without saving (Y/N)?" on row 25;
// Y leaves with "Not saved" and the file as it was. Work that is as it was
// loaded (nothing done, a letter typed over itself, a change taken back
// with F4) leaves at once, without the question. ^Y and Enter on an
// emptied field leave alike.
TEST(LeavePrompt, LeavingUnsavedAsksOnlyAfterAChange)
{
    struct Case {
        const char* what;
        std::function<void(Session&)> edit;
        bool changed;
        bool changed_on_canvas;
    };
    const Case cases[] = {
        {"nothing done", [](Session&) {}, false, false},
        {"a letter typed", [](Session& s) { s.type("X"); }, true, true},
        {"a paint", [](Session& s) { s.fkey(3); s.fkey(3); }, true, true},
        // Typing keeps the cell's colour in the default mode, and in canvas
        // mode after Alt-T (which the default mode ignores).
        {"a letter typed over itself", [](Session& s) { s.send("\x1bt"); s.type("H"); }, false, false},
        {"a letter typed over itself in the working colour", [](Session& s) { s.type("H"); }, false, true},
        {"a letter typed and taken back", [](Session& s) { s.type("X"); s.fkey(4); }, false, false},
    };
    const struct {
        const char* what;
        std::function<void(Session&)> blank;
    } leaves[] = {
        {"^Y", [](Session& s) { s.ctrl('y'); }},
        {"Enter on an emptied field", [](Session& s) { s.ctrl('t'); s.key(VTERM_KEY_ENTER); }},
    };
    for (const bool canvas : {false, true}) {
        for (const Case& c : cases) {
            for (const auto& leave : leaves) {
                SCOPED_TRACE(std::string(canvas ? "canvas, " : "default, ") + c.what + ", " + leave.what);
                TempDir dir;
                Session s(on_picture(dir, canvas));
                wait_editing(s);
                c.edit(s);
                s.settle(50ms);
                s.key(VTERM_KEY_END);
                wait_prompt(s, "pic ");
                leave.blank(s);
                s.wait_for([&] { return s.ended() || s.shows(25, 1, kLeaveQuestion); }, "the question or the end");
                const bool changed = canvas ? c.changed_on_canvas : c.changed;
                EXPECT_EQ(s.shows(25, 1, kLeaveQuestion), changed) << s.dump();
                if (changed)
                    s.type("Y");
                EXPECT_EQ(s.wait_exit(), 0);
                EXPECT_EQ(s.restore_problems(), "");
                EXPECT_EQ(read_file(dir.path() / "pic.ans"), kPicture);
                EXPECT_NE(row_showing(s, "Not saved"), 0) << s.dump();
            }
        }
    }
}

// Anything but Y at the question goes back to the name prompt with the
// field as it was: the name ^Y blanked is back (and saves with Enter); an
// emptied field stays empty, ready for another name.
TEST(LeavePrompt, NoToLeavingUnsavedBringsTheNameBack)
{
    for (const bool canvas : {false, true}) {
        for (const char* answer : {"N", "x"}) {
            SCOPED_TRACE(std::string(canvas ? "canvas, " : "default, ") + answer);
            TempDir dir;
            Session s(on_picture(dir, canvas));
            wait_editing(s);
            s.send("\x1bt");  // canvas mode: typing keeps the cell's colour, so the file holds "Xello"
            s.type("X");
            s.key(VTERM_KEY_END);
            wait_prompt(s, "pic ");
            s.ctrl('y');
            s.wait_for_text(25, 1, kLeaveQuestion);
            s.type(answer);
            s.wait_for([&] { return s.shows(25, 1, kPrompt) && s.shows(25, 25, "pic ") && s.cursor() == Cursor{25, 25}; },
                       "the prompt with the name kept");

            s.ctrl('t');  // the field emptied, Enter, and No again
            s.key(VTERM_KEY_ENTER);
            s.wait_for_text(25, 1, kLeaveQuestion);
            s.type(answer);
            wait_prompt(s, std::string(56, ' '));

            s.type("pic");
            s.key(VTERM_KEY_ENTER);
            EXPECT_EQ(s.wait_exit(), 0);
            EXPECT_EQ(s.restore_problems(), "");
            EXPECT_EQ(read_file(dir.path() / "pic.ans").find("Hello"), std::string::npos);
            EXPECT_NE(read_file(dir.path() / "pic.ans").find("Xello"), std::string::npos);
            EXPECT_NE(row_showing(s, "Saved pic.ans ("), 0) << s.dump();
        }
    }
}

}  // namespace
}  // namespace tap::e2e
