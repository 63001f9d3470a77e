// What the editor does with the user's terminal itself: keys while the page
// cannot be shown, the modes after a stop, the screen left behind where there
// is no alternate screen.
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/screen_image.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kPicture = fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans";

// The editor's own modes: keys byte by byte, nothing echoed, no signal or
// flow-control keys, Enter as a carriage return.
bool editor_modes(const termios& t) {
    return (t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) == 0 && (t.c_iflag & (ICRNL | IXON)) == 0;
}

class Terminal : public testing::Test {
protected:
    Session& start(Launch launch) {
        session_.emplace(std::move(launch));
        return *session_;
    }
    Session& start_with_picture() {
        fs::copy_file(kPicture, dir_.path() / "art.ans");
        Session& s = start(Launch{TAP_BINARY, {"art.ans"}, dir_.path()});
        s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:  1  Col:  1"); }, "the picture");
        return s;
    }

    TempDir dir_;
    std::optional<Session> session_;
};

// Each key typed while "make it larger" shows is dropped with a bell: a row
// delete, a word, End and Enter would otherwise edit and save unseen.
TEST_F(Terminal, KeysDoNothingWhileTheTerminalIsTooSmall) {
    Session& s = start_with_picture();
    const std::vector<std::string> before = screen_image(s);
    const std::string file = read_file(dir_.path() / "art.ans");

    s.resize(20, 60);
    s.wait_for([&] { return row_showing(s, "Make it larger to go on.") != 0; }, "the message");
    const std::vector<std::function<void()>> keys{
        [&] { s.ctrl('y'); }, [&] { s.type("word"); }, [&] { s.key(VTERM_KEY_END); },
        [&] { s.key(VTERM_KEY_ENTER); }, [&] { s.fkey(4); }};
    for (const auto& press : keys) {
        const int bells = s.bells();
        press();
        s.wait_for([&] { return s.bells() > bells; }, "a bell for the dropped key");
    }

    s.resize(25, 80);
    s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:"); }, "the page again");
    s.settle(100ms);
    EXPECT_EQ(screen_image(s), before);
    EXPECT_EQ(read_file(dir_.path() / "art.ans"), file);
    EXPECT_FALSE(s.ended());
    s.type("Z");  // and keys act again
    s.wait_for([&] { return s.shows(1, 1, "Z══╗") && s.cursor() == Cursor{1, 2}; }, "the typed Z");
}

// SIGSTOP cannot be caught: the editor never gave the terminal back, and the
// shell put its own (cooked) modes there. On SIGCONT the editor's modes come
// back and the screen is painted again.
TEST_F(Terminal, AfterSigstopAndFgTheEditorsModesAndScreenComeBack) {
    // The shell waits for a line before fg, so its note stays on the screen
    // until the test has seen it (the editor's repaint would cover it).
    const std::string script = "set -m; \"$0\" \"$1\"; echo \"stopped: $?\"; stty sane; read -r line; fg";
    fs::copy_file(kPicture, dir_.path() / "art.ans");
    Session& s = start(Launch{"/bin/bash", {"-c", script, TAP_BINARY, "art.ans"}, dir_.path()});
    s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:  1  Col:  1"); }, "the picture");
    const std::vector<std::string> before = screen_image(s);
    const pid_t program = wait_child(s.pid(), kDeadline);
    ASSERT_GT(program, 0);

    kill(program, SIGSTOP);
    s.wait_for([&] { return row_showing(s, "stopped: 147") != 0 && !editor_modes(s.tty_modes()); },
               "the shell's note of the stop and its own modes");
    s.key(VTERM_KEY_ENTER);  // the shell reads its line, then runs fg
    s.wait_for([&] { return editor_modes(s.tty_modes()) && s.shows(1, 1, "╔══╗"); }, "the editor's modes again");
    s.settle(100ms);
    EXPECT_EQ(screen_image(s), before);

    s.type("Z");
    s.wait_for([&] { return s.shows(1, 1, "Z══╗") && s.cursor() == Cursor{1, 2}; }, "the typed Z, not echoed");
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.key(VTERM_KEY_ENTER);
    s.wait_for_text(25, 1, "art.ans: its SAUCE record will be lost.");  // the picture's record
    s.type("y");
    EXPECT_EQ(s.wait_exit(), 0);
    // The modes are the shell's own now (stty sane), given back as found.
    EXPECT_FALSE(editor_modes(s.tty_modes()));
    EXPECT_FALSE(s.altscreen());
    EXPECT_TRUE(s.cursor_visible());
}

// The same without a shell: whoever changed the modes and wrote over the
// screen while the editor was stopped, SIGCONT puts both back.
TEST_F(Terminal, SigcontPutsBackModesAndScreenChangedWhileStopped) {
    Session& s = start_with_picture();
    const std::vector<std::string> before = screen_image(s);
    kill(s.pid(), SIGSTOP);
    s.wait_for([&] { return process(s.pid()).state == 'T'; }, "the stop");
    s.cook();
    s.others_write("\x1b[H\x1b[2Jsomeone else wrote here");
    ASSERT_FALSE(editor_modes(s.tty_modes()));

    kill(s.pid(), SIGCONT);
    s.wait_for([&] { return editor_modes(s.tty_modes()) && s.shows(1, 1, "╔══╗"); }, "modes and screen again");
    s.settle(100ms);
    EXPECT_EQ(screen_image(s), before);
}

// Terminals without an alternate screen: the screen is cleared on the way
// out, so the shell's prompt does not land among the editor's rows.
TEST_F(Terminal, WithoutAnAlternateScreenTheEditorsRowsAreClearedOnExit) {
    for (const char* type : {"linux", "vt100", "vt220", "ansi"}) {
        SCOPED_TRACE(type);
        TempDir dir;
        Session& s = start(Launch{TAP_BINARY, {}, dir.path(), {{"TERM", type}}});
        s.wait_for_text(3, 1, "Input file (CR for none)? ");
        s.key(VTERM_KEY_ENTER);
        wait_editing(s);
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.key(VTERM_KEY_ENTER);
        EXPECT_EQ(s.wait_exit(), 0);
        for (const char* shown : {"Output file", "Row:", "0VrLin", "Tapestrium"})
            EXPECT_EQ(row_showing(s, shown), 0) << shown << "\n" << s.dump();
        EXPECT_FALSE(s.altscreen());
        EXPECT_TRUE(s.cursor_visible());
    }
}

}  // namespace
}  // namespace tap::e2e
