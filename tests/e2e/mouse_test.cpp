// Canvas mode's mouse through a real terminal: the reports are asked for
// only while the canvas is edited, and mouse events sent as xterm sends them
// in that mode draw, scroll and are given back to the terminal at every way
// out (the end, a stop, SIGTERM) and while a panel or a prompt is open.
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

// xterm's SGR report: button code, column, row; M a press or motion, m a release.
std::string sgr(int code, int col, int row, char final = 'M')
{
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) + final;
}

void wait_reports(Session& s, bool on)
{
    s.wait_for([&] { return s.mouse_reporting() == on && s.mode_set("?1006") == on && s.mode_set("?1002") == on; },
               on ? "mouse reports on" : "mouse reports off");
}

// A panel (two hex digits) read with reports off; on again once it closes.
void pick(Session& s, int fkey, const char* hex)
{
    s.fkey(fkey);
    wait_reports(s, false);
    s.type(hex);
    wait_reports(s, true);
}

std::string numbered_lines(int n)
{
    std::string art;
    for (int i = 1; i <= n; ++i)
        art += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    return art;
}

// End, and a blank name: leaves without saving (after a question when changed).
void leave_unsaved(Session& s, bool changed = true)
{
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    EXPECT_FALSE(s.mouse_reporting()) << "at the prompt";
    s.ctrl('y');
    if (changed)
        confirm_leave_unsaved(s);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

TEST(Mouse, ALeftDragDrawsALineInTheWorkingColour)
{
    TempDir dir;
    Session s(Launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path()});
    wait_editing(s);
    wait_reports(s, true);
    pick(s, 2, "db");  // █
    pick(s, 5, "4e");  // yellow on red
    s.send(sgr(0, 5, 3) + sgr(32, 6, 3) + sgr(32, 12, 3) + sgr(0, 12, 3, 'm'));
    s.wait_for_text(3, 5, "████████");
    wait_cursor_at(s, 3, 12);
    EXPECT_EQ(s.text(3, 4, 1), " ");
    EXPECT_EQ(s.text(3, 13, 1), " ");
    EXPECT_EQ(s.fg(3, 5), 14);
    EXPECT_EQ(s.bg(3, 12), 4);
    // F4 takes the whole drag back.
    s.fkey(4);
    s.wait_for_text(3, 5, "        ");
    leave_unsaved(s, false);
}

// A terminal that says it has SGR-Pixels (the answer sent here as xterm
// sends it) gets them, and a drag of the half-block brush sets the half
// under the pointer; they go off with the rest at the end.
TEST(Mouse, PixelReportsWhereTheTerminalHasThem)
{
    TempDir dir;
    Launch launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path()};
    launch.answers = false;
    launch.cell_width = 8;
    launch.cell_height = 16;
    {
        // libvterm answers that it does not know the mode: cell reports, and
        // the answer types nothing.
        Launch answered = launch;
        answered.answers = true;
        Session s(answered);
        wait_editing(s);
        wait_reports(s, true);
        s.settle(200ms);
        EXPECT_FALSE(s.mode_set("?1016"));
        EXPECT_EQ(s.cursor(), (Cursor{1, 1}));
        EXPECT_EQ(s.text(1, 1, 2), "  ");
        leave_unsaved(s, false);
    }
    Session s(launch);
    wait_editing(s);
    wait_reports(s, true);
    EXPECT_FALSE(s.mode_set("?1016"));
    s.send("\x1b[?1016;2$y");  // known, reset
    s.wait_for([&] { return s.mode_set("?1016"); }, "SGR-Pixels on");
    pick(s, 5, "0e");
    s.send("\x1b" "d");  // Alt-D: the brush
    s.wait_for_text(24, 1, "Pix:");
    // Column 5: pixel x 37. Row 3's lower half (pixel y 45), down to row 4's upper one (pixel y 53).
    s.send(sgr(0, 37, 45) + sgr(32, 37, 53) + sgr(0, 37, 53, 'm'));
    s.wait_for([&] { return s.shows(3, 5, "▄") && s.shows(4, 5, "▀"); }, "the two halves set");
    EXPECT_EQ(s.fg(3, 5), 14);
    EXPECT_EQ(s.fg(4, 5), 14);
    EXPECT_EQ(s.text(2, 5, 1), " ");
    EXPECT_EQ(s.text(5, 5, 1), " ");
    leave_unsaved(s);
}

TEST(Mouse, TheWheelScrollsTheViewThreeRowsANotch)
{
    TempDir dir;
    std::ofstream(dir.path() / "lines.ans", std::ios::binary) << numbered_lines(60);
    Session s(Launch{TAP_BINARY, {"--canvas", "lines.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(1, 1, "line 01") && s.shows(24, 43, "of 6"); }, "the canvas");
    wait_reports(s, true);
    s.send(sgr(65, 10, 10) + sgr(65, 10, 10));
    s.wait_for([&] { return s.shows(1, 1, "line 07") && s.shows(22, 1, "line 28"); }, "the view six rows down");
    s.send(sgr(64, 10, 10));
    s.wait_for([&] { return s.shows(1, 1, "line 04") && s.shows(22, 1, "line 25"); }, "three rows back up");
    leave_unsaved(s, false);
}

TEST(Mouse, ReportsAreOffWhileAPanelIsOpen)
{
    TempDir dir;
    Session s(Launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path()});
    wait_editing(s);
    wait_reports(s, true);
    s.fkey(1);
    s.wait_for([&] { return row_showing(s, "Press any key") != 0; }, "the help panel");
    EXPECT_FALSE(s.mouse_reporting());
    s.type("q");
    s.wait_for([&] { return row_showing(s, "Canvas Mode:") != 0; }, "the help's canvas page");
    s.type("q");
    s.wait_for([&] { return row_showing(s, "Drawing in Colour") != 0; }, "the help's drawing page");
    s.type("q");
    s.wait_for([&] { return row_showing(s, "continue editing") != 0; }, "the help's last page");
    EXPECT_FALSE(s.mouse_reporting());
    s.type("q");
    wait_reports(s, true);
    wait_cursor_at(s, 1, 1);
    leave_unsaved(s, false);
}

// The stop signals and a crash: the mouse goes back with the terminal.
TEST(Mouse, SignalsGiveTheMouseBack)
{
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    for (const int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        Session s(Launch{TAP_BINARY, {"--canvas", "new.ans"}, dir.path()});
        wait_editing(s);
        wait_reports(s, true);
        ASSERT_EQ(kill(s.pid(), sig), 0);
        s.wait_exit();
        EXPECT_EQ(s.restore_problems(), "");
    }
    setrlimit(RLIMIT_CORE, &core);
}

// Under a shell with job control: stopped from outside, the terminal has
// the mouse back; "fg" takes it again.
TEST(Mouse, ASuspendGivesTheMouseBackAndContinuingTakesItAgain)
{
    TempDir dir;
    const std::string script = "set -m; \"$0\" --canvas new.ans; echo \"stopped or ended: $?\"; read -r line; fg";
    Session s(Launch{"/bin/bash", {"-c", script, TAP_BINARY}, dir.path()});
    wait_editing(s);
    wait_reports(s, true);
    const pid_t program = wait_child(s.pid(), kDeadline);
    ASSERT_GT(program, 0);
    kill(program, SIGTSTP);
    s.wait_for([&] { return !s.altscreen() && row_showing(s, "stopped or ended: 148") != 0; }, "the shell's screen");
    EXPECT_EQ(s.restore_problems(), "the program has not ended");
    EXPECT_FALSE(s.mouse_reporting());
    s.key(VTERM_KEY_ENTER);  // the shell reads a line, then runs fg
    s.wait_for([&] { return s.altscreen() && s.shows(24, 1, "Row:"); }, "the editing screen again");
    wait_reports(s, true);
    pick(s, 2, "b1");
    s.send(sgr(0, 2, 2) + sgr(32, 4, 2) + sgr(0, 4, 2, 'm'));
    s.wait_for_text(2, 2, "▒▒▒");
    leave_unsaved(s);
}

TEST(Mouse, NoMouseAndTheDefaultModeNeverAskForReports)
{
    for (const bool canvas : {true, false}) {
        SCOPED_TRACE(canvas ? "--canvas --no-mouse" : "default mode");
        TempDir dir;
        Session s(canvas ? Launch{TAP_BINARY, {"--canvas", "--no-mouse", "new.ans"}, dir.path()}
                         : Launch{TAP_BINARY, {}, dir.path()});
        if (canvas)
            wait_editing(s);
        else
            start_empty(s);
        s.type("x");
        wait_cursor_at(s, 1, 2);
        EXPECT_FALSE(s.mouse_reporting());
        EXPECT_FALSE(s.mode_set("?1002"));
        EXPECT_FALSE(s.mode_set("?1006"));
        leave_unsaved(s);
    }
}

}  // namespace
}  // namespace tap::e2e
