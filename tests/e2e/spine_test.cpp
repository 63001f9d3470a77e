// The editing spine through a real terminal: start-up, the status line, the
// function-key bar, typing, moving and leaving, read back by libvterm.
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

// Runs the editor binary in a terminal session and checks the screen as a user sees it, with rows
// and columns counted from 1 and colours given as PC numbers. The fixture launches the program in
// a temporary directory; most tests go through start_editing(), which gets past the prompt to a
// fully drawn screen. From there a test sends keys, waits for the cursor or the status line to
// show their effect, and only then reads cells. That order matters because the program draws on
// its own time, so a read without a wait could see the old screen.
constexpr const char* kPrompt = "Input file (CR for none)? ";

// "Row:%3d  Col:%3d" as the status line shows it.
std::string row_col(int row, int col) {
    // The widths are minimums, so values up to 999 give 16 characters: row_col(1, 1) is "Row:  1
    // Col:  1". The status line test counts on that length.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "Row:%3d  Col:%3d", row, col);
    return text.data();
}

std::string three_digits(int n) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%3d", n);
    return text.data();
}

// The cells of a row range that do not look in the expected colours, as
// "column fg/bg" items; empty when all do. A blank shows no foreground.
std::string colour_mismatches(const Session& s, int row, int from, int to, int fg, int bg) {
    // The background is compared even under a blank; only the foreground is let off there. Both
    // ends of the range are included. Returning text rather than a bool makes a failed comparison
    // with "" print the columns at fault and the colours found.
    std::string out;
    for (int col = from; col <= to; ++col)
        if ((s.fg(row, col) != fg && s.glyph(row, col) != " ") || s.bg(row, col) != bg)
            out += "column " + std::to_string(col) + " " + std::to_string(s.fg(row, col)) + "/" +
                   std::to_string(s.bg(row, col)) + "; ";
    return out;
}

class Spine : public testing::Test {
protected:
    Session& start(std::vector<std::string> args = {}) {
        // emplace destroys an earlier session before it builds the new one, so a reference from a
        // previous start() is dead after this call. The directory stays the same across restarts
        // within one test.
        session_.emplace(Launch{TAP_BINARY, std::move(args), dir_.path()});
        return *session_;
    }

    // Starts with no file, answers the prompt with Enter and waits for the
    // whole first editing screen.
    Session& start_editing() {
        Session& s = start();
        s.wait_for_text(3, 1, kPrompt);
        s.key(VTERM_KEY_ENTER);
        // The screen may arrive in pieces, so each part is waited for. "0VrLin" is the last label
        // of the bar, at column 73, and the cursor must have come back to the top left.
        s.wait_for(
            [&] {
                return s.shows(24, 1, row_col(1, 1)) && s.shows(24, 30, " OVERWRITE ") && s.shows(25, 73, "0VrLin") &&
                       s.cursor() == Cursor{1, 1};
            },
            "the first editing screen");
        return s;
    }

    TempDir dir_;
    // Declared after dir_ and so destroyed before it: the session is gone by the time the
    // directory object is torn down.
    std::optional<Session> session_;
};

TEST_F(Spine, StartsWithTheBannerAndThePrompt) {
    Session& s = start();
    // The prompt is 26 characters long, its trailing space included, so the cursor rests in column
    // 27.
    s.wait_for([&] { return s.shows(3, 1, kPrompt) && s.cursor() == Cursor{3, 27}; }, "the input-name prompt");
    EXPECT_TRUE(s.altscreen());
    // 28 blanks, 10 letters and 42 blanks fill the 80 columns, which puts the name in columns 29
    // to 38, the range whose colours are checked below.
    EXPECT_EQ(s.row_text(1), std::string(28, ' ') + "Tapestrium" + std::string(42, ' '));
    EXPECT_EQ(s.row_text(2), std::string(80, ' '));
    EXPECT_EQ(colour_mismatches(s, 1, 29, 38, 14, 0), "");  // yellow on black
    EXPECT_EQ(colour_mismatches(s, 3, 1, 26, 14, 0), "");
}

TEST_F(Spine, AnEmptyAnswerStartsABlankWorkspaceInBrightWhiteOnBlack) {
    Session& s = start_editing();
    for (int row = 1; row <= 22; ++row) {
        EXPECT_EQ(s.row_text(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(colour_mismatches(s, row, 1, 80, 15, 0), "") << "row " << row;
    }
}

TEST_F(Spine, StatusLineStartsInBrightWhiteOnBlue) {
    Session& s = start_editing();
    // 16 characters of position and 62 blanks make the 78 columns compared. The replace offsets
    // count from 0: offset 29 is column 30 and offset 67 is column 68, and each insert is 11
    // characters long, so the total length holds.
    std::string expected = row_col(1, 1) + std::string(62, ' ');
    expected.replace(29, 11, " OVERWRITE ");
    expected.replace(67, 11, "<synch OFF>");
    EXPECT_EQ(s.text(24, 1, 78), expected);
    EXPECT_EQ(colour_mismatches(s, 24, 1, 78, 15, 1), "");
}

TEST_F(Spine, FunctionKeyBarShowsItsLabelsInBlueOnLightGrey) {
    Session& s = start_editing();
    const std::vector<std::string> labels{"1Help",  "2Symbol", "3Color", "4 UNDO", "5SelCol",
                                          "6SelBox", "7MkBox",  "8UnBox", "9HzLin", "0VrLin"};
    for (int i = 0; i < 10; ++i) {
        // A label starts every eight columns: i = 3 gives column 25 and i = 9 gives column 73.
        // Only the label's own cells are compared, not the gap after it.
        const int col = 8 * i + 1;
        const int len = static_cast<int>(labels[i].size());
        EXPECT_EQ(s.text(25, col, len), labels[i]) << "column " << col;
        EXPECT_EQ(colour_mismatches(s, 25, col, col + len - 1, 1, 7), "") << labels[i];
    }
}

TEST_F(Spine, OverwriteReplacesTheCharacterUnderTheCursorAndKeepsItsColours) {
    Session& s = start_editing();
    s.type("Hello");
    wait_cursor_at(s, 1, 6);
    s.key(VTERM_KEY_HOME);
    wait_cursor_at(s, 1, 1);
    s.type("J");
    wait_cursor_at(s, 1, 2);
    // The sixth cell is read too: a blank there shows that "ello" did not move right.
    EXPECT_EQ(s.text(1, 1, 6), "Jello ");
    EXPECT_EQ(colour_mismatches(s, 1, 1, 80, 15, 0), "");
    EXPECT_TRUE(s.shows(24, 30, " OVERWRITE "));
}

TEST_F(Spine, InsertModeShiftsTheRowAndHoldsAcrossRows) {
    Session& s = start_editing();
    s.type("Hello");
    wait_cursor_at(s, 1, 6);
    s.key(VTERM_KEY_HOME);
    wait_cursor_at(s, 1, 1);
    s.key(VTERM_KEY_INS);
    // Waiting for the mode on the status line makes sure that the key has taken effect before the
    // next character is typed.
    s.wait_for_text(24, 30, " INSERT    ");
    s.type("J");
    wait_cursor_at(s, 1, 2);
    // The old text moved one cell right, so "Hello" now ends in column 6 and column 7 is blank.
    EXPECT_EQ(s.text(1, 1, 7), "JHello ");
    EXPECT_EQ(colour_mismatches(s, 1, 1, 80, 15, 0), "");

    // Down keeps column 2, so "ab" lands in columns 2 and 3 and leaves the cursor in column 4.
    s.key(VTERM_KEY_DOWN);
    s.wait_for_text(24, 1, row_col(2, 2));
    s.type("ab");
    wait_cursor_at(s, 2, 4);
    EXPECT_TRUE(s.shows(24, 30, " INSERT    "));

    // The same key switches back. Left then goes from column 4 to 3, where X replaces the b
    // instead of pushing it along.
    s.key(VTERM_KEY_INS);
    s.wait_for_text(24, 30, " OVERWRITE ");
    s.key(VTERM_KEY_LEFT);
    wait_cursor_at(s, 2, 3);
    s.type("X");
    wait_cursor_at(s, 2, 4);
    EXPECT_EQ(s.text(2, 1, 4), " aX ");
}

TEST_F(Spine, TypedCharactersShowAsTheirCodePage437Glyphs) {
    Session& s = start_editing();
    s.type("Aé╬½");
    // Four characters fill four cells however many bytes each takes in UTF-8, so the cursor stands
    // in column 5.
    wait_cursor_at(s, 1, 5);
    s.type("€");  // not in code page 437: ignored
    // An ignored character changes nothing that could be waited for, so z serves as the marker:
    // the cursor in column 6, not 7, shows that the one before it took no cell.
    s.type("z");
    wait_cursor_at(s, 1, 6);
    EXPECT_EQ(s.text(1, 1, 6), "Aé╬½z ");
}

TEST_F(Spine, ColumnNumberFollowsTheCursor) {
    Session& s = start_editing();
    struct Step {
        const char* what;
        std::function<void(Session&)> keys;
        int row, col;
    };
    // The steps run in one session, each from where the last one left the cursor, so their order
    // matters. Columns go 4, 3, 2, 6, 7, and 73 more moves right reach 80.
    const std::vector<Step> steps{
        {"type abc", [](Session& t) { t.type("abc"); }, 1, 4},
        {"Left", [](Session& t) { t.key(VTERM_KEY_LEFT); }, 1, 3},
        {"Backspace", [](Session& t) { t.key(VTERM_KEY_BACKSPACE); }, 1, 2},
        {"Tab", [](Session& t) { t.key(VTERM_KEY_TAB); }, 1, 6},
        {"Right", [](Session& t) { t.key(VTERM_KEY_RIGHT); }, 1, 7},
        {"Right to the last column",
         [](Session& t) {
             for (int i = 0; i < 73; ++i) t.key(VTERM_KEY_RIGHT);
         },
         1, 80},
        {"Down keeps the column", [](Session& t) { t.key(VTERM_KEY_DOWN); }, 2, 80},
        {"PgDn keeps the column", [](Session& t) { t.key(VTERM_KEY_PAGEDOWN); }, 22, 80},
        {"PgUp keeps the column", [](Session& t) { t.key(VTERM_KEY_PAGEUP); }, 1, 80},
        {"Home", [](Session& t) { t.key(VTERM_KEY_HOME); }, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.keys(s);
        wait_cursor_at(s, step.row, step.col);
        // wait_cursor_at compares only the column part of the status line, so the row part is
        // checked here.
        s.wait_for_text(24, 1, "Row:" + three_digits(step.row));
    }
}

TEST_F(Spine, EnterGoesToColumnOneOfTheNextRowButStaysInRow22WithABeep) {
    struct Case {
        const char* what;
        VTermKey to_row;  // a key that leaves the column as it is
        // The row typed in, the row expected after Enter, and the exact number of beeps.
        int from_row, to, bells;
    };
    const std::vector<Case> cases{
        {"row 1", VTERM_KEY_NONE, 1, 2, 0},
        {"row 22", VTERM_KEY_PAGEDOWN, 22, 22, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case keeps the text, the cursor and the beeps of one out of the
        // next.
        Session& s = start_editing();
        if (c.to_row != VTERM_KEY_NONE) s.key(c.to_row);
        s.type("xy");
        wait_cursor_at(s, c.from_row, 3);
        s.key(VTERM_KEY_ENTER);
        s.wait_for_text(24, 1, row_col(c.to, 1));
        wait_cursor_at(s, c.to, 1);
        s.wait_for([&] { return s.bells() >= c.bells; }, "the beep");
        // The wait above ends as soon as enough beeps are in, at once when none is expected.
        // Settling first lets the exact comparison catch one too many.
        s.settle(100ms);
        EXPECT_EQ(s.bells(), c.bells);
        EXPECT_EQ(s.text(c.from_row, 1, 3), "xy ");
    }
}

TEST_F(Spine, EndAndCtrlWLeaveWithOneBeepAndRestoreTheTerminal) {
    struct Case {
        const char* what;
        std::function<void(Session&)> leave;
    };
    const std::vector<Case> cases{
        {"End", [](Session& s) { s.key(VTERM_KEY_END); }},
        {"^W", [](Session& s) { s.ctrl('w'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session& s = start_editing();
        s.type("some text");
        wait_cursor_at(s, 1, 10);
        c.leave(s);
        // A blank answer to the output-name prompt, when there is one, and
        // a Yes to leaving the changed work unsaved, save nothing.
        auto asks_for_output = [&] { return s.row_text(25).find("Output file") != std::string::npos; };
        // Either outcome ends the wait, so the test does not depend on whether the program asks
        // for a name.
        s.wait_for([&] { return s.ended() || asks_for_output(); }, "the output-name prompt or the end");
        // Counted before the prompt is answered, so that only the beep of the leaving key is in
        // the number.
        EXPECT_EQ(s.bells(), 1);
        if (!s.ended()) {
            s.key(VTERM_KEY_ENTER);
            confirm_leave_unsaved(s);
        }
        // The terminal's state is examined after the exit, when the program can no longer change
        // it.
        EXPECT_EQ(s.wait_exit(), 0);
        EXPECT_EQ(s.restore_problems(), "");
        EXPECT_FALSE(s.altscreen());
    }
}

}  // namespace
}  // namespace tap::e2e
