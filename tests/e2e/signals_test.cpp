// Signals and a lost terminal while editing, through a real terminal: the
// work is kept in a new file, the user is told where, the terminal comes back
// as it was; a stop and a continue put the screen back; a crash still gives
// the terminal back and dies of its own signal.
#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/screen_image.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt = "Input file (CR for none)? ";
// The message after a stop signal: which one arrived, where the work went.
std::string saved_to(std::string_view signal, std::string_view name) {
    return "Received " + std::string(signal) + "; workspace saved to " + std::string(name);
}

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// The program's state letter in /proc (R, S, T for stopped, ...).
char process_state(pid_t pid) { return process(pid).state; }

// A child of pid: the shell forks it a moment after it starts.
pid_t child_of(pid_t pid) { return wait_child(pid, kDeadline); }

// A user who types a little into a new workspace: a line of text, then a
// second line that ends in a box glyph (a byte above 0x7F in the file).
void type_some_work(Session& s) {
    s.type("Kept through it all");
    s.wait_for([&] { return s.shows(1, 1, "Kept through it all") && s.cursor() == Cursor{1, 20}; }, "the typed text");
    s.key(VTERM_KEY_ENTER);
    s.type("line two \xe2\x95\xac");
    s.wait_for([&] { return s.shows(2, 1, "line two ╬") && s.cursor() == Cursor{2, 11}; }, "the second line");
}

// The same keys for a test build that faults on cue at the key read after
// them: the fault may leave the screen before the second line is seen, so
// only the first is waited for.
void type_some_work_to_a_fault(Session& s) {
    s.type("Kept through it all");
    s.wait_for([&] { return s.shows(1, 1, "Kept through it all") && s.cursor() == Cursor{1, 20}; }, "the typed text");
    s.key(VTERM_KEY_ENTER);
    s.type("line two \xe2\x95\xac");
}

// After a stop: a key is still edited in, and End, then a blank name and
// a Yes to leaving unsaved, ends the program normally with the terminal
// given back.
void goes_on_and_ends_cleanly(Session& s) {
    s.type("!");
    s.wait_for([&] { return s.shows(2, 11, "!") && s.cursor() == Cursor{2, 12}; }, "a key after the stop");
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file [.ANS]? ");
    s.key(VTERM_KEY_ENTER);
    confirm_leave_unsaved(s);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(s.restore_problems(), "");
}

class Signals : public testing::Test {
protected:
    void SetUp() override {
        // The crash tests kill the program with core-dumping signals.
        rlimit none{0, 0};
        getrlimit(RLIMIT_CORE, &core_);
        setrlimit(RLIMIT_CORE, &none);
    }
    void TearDown() override { setrlimit(RLIMIT_CORE, &core_); }

    Session& start(const fs::path& dir, std::vector<std::string> args = {}) {
        session_.emplace(Launch{TAP_BINARY, std::move(args), dir});
        return *session_;
    }

    Session& start_editing(const fs::path& dir, std::vector<std::string> args = {},
                           std::vector<std::pair<std::string, std::string>> env = {}) {
        session_.emplace(Launch{TAP_BINARY, std::move(args), dir, std::move(env)});
        Session& s = *session_;
        s.wait_for_text(3, 1, kPrompt);
        s.key(VTERM_KEY_ENTER);
        wait_editing_on_altscreen(s);
        return s;
    }

    // The file End saves after the same typing: what the emergency save must
    // have written.
    std::string saved_with_end(const std::function<void(Session&)>& work, std::vector<std::string> args = {}) {
        TempDir dir;
        Session& s = start_editing(dir.path(), std::move(args));
        work(s);
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.type("ref");
        s.key(VTERM_KEY_ENTER);
        EXPECT_EQ(s.wait_exit(), 0);
        return read_file(dir.path() / "ref.ans");
    }

    std::optional<Session> session_;
    rlimit core_{};
};

TEST_F(Signals, EachEmergencySignalSavesTheWorkRestoresTheTerminalAndSaysWhere) {
    const std::string expected = saved_with_end(type_some_work);
    ASSERT_EQ(expected.rfind("\x1b[1;37;40mKept through it all\r\nline two \xce\r\n", 0), 0u) << expected;
    const struct {
        const char* name;
        int signal;
    } cases[] = {
        {"SIGHUP", SIGHUP},
        {"SIGTERM", SIGTERM},
        {"SIGQUIT", SIGQUIT},
        {"SIGINT", SIGINT},  // from outside: ^C is a key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Session& s = start_editing(dir.path());
        type_some_work(s);
        kill(s.pid(), c.signal);
        EXPECT_EQ(s.wait_exit(), 1);
        EXPECT_EQ(s.restore_problems(), "");
        EXPECT_NE(row_showing(s, saved_to(c.name, "tapestrium.save")), 0) << s.dump();
        EXPECT_EQ(read_file(dir.path() / "tapestrium.save"), expected);
        EXPECT_EQ(mode_of(dir.path() / "tapestrium.save"), 0600u);
    }
}

// At the input-name prompt there is no work yet: nothing is written, and
// the message says so.
TEST_F(Signals, ASignalAtThePromptSavesNothingAndSaysWhy) {
    TempDir dir;
    Session& s = start(dir.path());
    s.wait_for_text(3, 1, kPrompt);
    kill(s.pid(), SIGHUP);
    EXPECT_EQ(s.wait_exit(), 1);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_NE(row_showing(s, "Received SIGHUP; workspace not saved: the workspace is empty"), 0) << s.dump();
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Stop signals in quick succession, as when a terminal closes on a stopped
// job (the shell sends SIGHUP, then SIGTERM) or a service manager stops a
// session (SIGTERM, then SIGHUP): the later ones wait for the save the first
// one started. The work is saved whole and the message names the signal the
// program saw first (signals pending together are delivered lowest number
// first, whatever order they were sent in).
TEST_F(Signals, ALaterStopSignalWaitsForTheSave) {
    const std::string expected = saved_with_end(type_some_work);
    const struct {
        const char* what;
        std::vector<int> signals;
    } cases[] = {
        {"TERM then HUP", {SIGTERM, SIGHUP}},
        {"HUP then TERM", {SIGHUP, SIGTERM}},
        {"HUP then INT", {SIGHUP, SIGINT}},
        {"TERM twice", {SIGTERM, SIGTERM}},
        {"all four", {SIGINT, SIGQUIT, SIGHUP, SIGTERM}},
    };
    const auto names_one_sent = [](const Session& s, const std::vector<int>& sent) {
        for (const int sig : sent)
            if (row_showing(s, saved_to(std::string("SIG") + sigabbrev_np(sig), "tapestrium.save")) != 0) return true;
        return false;
    };
    for (const auto& c : cases) {
        for (const auto pause : {0ms, 2ms}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(pause.count()) + " ms apart");
            TempDir dir;
            Session& s = start_editing(dir.path());
            type_some_work(s);
            for (const int sig : c.signals) {
                kill(s.pid(), sig);
                std::this_thread::sleep_for(pause);  // the gap between the signals, not a wait for the program
            }
            EXPECT_EQ(s.wait_exit(), 1);
            EXPECT_EQ(s.restore_problems(), "");
            EXPECT_TRUE(names_one_sent(s, c.signals)) << s.dump();
            EXPECT_EQ(read_file(dir.path() / "tapestrium.save"), expected);
        }
    }
}

// A PNG written with Alt-W is not where the work is: a stop after it still
// keeps the canvas in its emergency file.
TEST_F(Signals, AStopAfterAnExportKeepsTheWork) {
    TempDir dir;
    fs::copy_file(fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans", dir.path() / "art.ans");
    Session& s = start(dir.path(), {"--canvas", "art.ans"});
    s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:"); }, "the loaded picture");
    s.send("\x1bt");  // typing keeps the cell's colour
    s.type("Z");
    s.wait_for([&] { return s.shows(1, 1, "Z══╗") && s.cursor() == Cursor{1, 2}; }, "the typed Z");
    s.send("\x1bw");  // Alt-W
    s.wait_for_text(24, 43, "Wrote art.png");
    kill(s.pid(), SIGTERM);
    EXPECT_EQ(s.wait_exit(), 1);
    EXPECT_NE(row_showing(s, saved_to("SIGTERM", "art.ans.save")), 0) << s.dump();
    EXPECT_EQ(read_file(dir.path() / "art.ans.save").find("\x1b[1;33;44mZ\xcd\xcd\xbb"), 0u);
}

#ifdef TAP_TEST_HOOKS
// Stop signals that arrive at the sync of a save (the test build sends them
// at that moment on cue): an ordinary save finishes and the message names its
// file; an emergency save finishes and names its own. Nothing is left under a
// temporary name.
TEST_F(Signals, AStopSignalAtTheSyncOfASaveLetsItFinish) {
    const std::string expected = saved_with_end(type_some_work);
    const struct {
        const char* what;
        const char* at_sync;  // signal numbers sent at the first sync
        bool ordinary_save;   // End and a name; else a SIGTERM from outside
        const char* message;
        const char* file;
    } cases[] = {
        {"SIGTERM during the ordinary save", "15", true, "Received SIGTERM; workspace saved to out.ans", "out.ans"},
        {"SIGTERM then SIGHUP during it", "15,1", true, "Received SIGTERM; workspace saved to out.ans", "out.ans"},
        {"SIGINT during it", "2", true, "Received SIGINT; workspace saved to out.ans", "out.ans"},
        {"SIGHUP then SIGINT during the emergency save", "1,2", false,
         "Received SIGTERM; workspace saved to tapestrium.save", "tapestrium.save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        setenv("TAPESTRIUM_TEST_SIGNALS_AT_SYNC", c.at_sync, 1);
        Session& s = start_editing(dir.path());
        unsetenv("TAPESTRIUM_TEST_SIGNALS_AT_SYNC");
        type_some_work(s);
        if (c.ordinary_save) {
            s.key(VTERM_KEY_END);
            s.wait_for_text(25, 1, "Output file [.ANS]? ");
            s.type("out");
            s.key(VTERM_KEY_ENTER);
        } else {
            kill(s.pid(), SIGTERM);
        }
        EXPECT_EQ(s.wait_exit(), 1);
        EXPECT_EQ(s.restore_problems(), "");
        EXPECT_NE(row_showing(s, c.message), 0) << s.dump();
        EXPECT_EQ(read_file(dir.path() / c.file), expected);
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{c.file});
    }
}
#endif

TEST_F(Signals, TheSaveTakesTheInputNameAndNeverReplacesAFile) {
    TempDir dir;
    fs::copy_file(fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans", dir.path() / "art.ans");
    write_file(dir.path() / "art.ans.save", "an older save");
    const std::string original = read_file(dir.path() / "art.ans");
    Session& s = start(dir.path(), {"art.ans"});
    s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:"); }, "the loaded picture");
    s.type("Z");
    s.wait_for([&] { return s.shows(1, 1, "Z══╗") && s.cursor() == Cursor{1, 2}; }, "the typed Z");
    kill(s.pid(), SIGTERM);
    EXPECT_EQ(s.wait_exit(), 1);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_NE(row_showing(s, saved_to("SIGTERM", "art.ans.save.1")), 0) << s.dump();

    const std::string E = "\x1b";
    const std::string expected = E + "[1;33;44mZ\xcd\xcd\xbb\r\n" +                        // row 1, Z typed
                                 "\xba" + E + "[0;37;40m  " + E + "[1;33;44m\xba\r\n" +  // row 2
                                 "\xc8\xcd\xcd\xbc\r\n" +                                 // row 3
                                 "\r\n" +                                                 // row 4, empty
                                 E + "[0;37;40m         " + E + "[0;30;46mRev" + E + "[0;36;40m!" + E +
                                 "[1;31;40mX\r\n" +                                       // row 5
                                 E + "[0;37;41m" + std::string(80, ' ');                  // row 6
    EXPECT_EQ(read_file(dir.path() / "art.ans.save.1"), expected);
    EXPECT_EQ(read_file(dir.path() / "art.ans.save"), "an older save");
    EXPECT_EQ(read_file(dir.path() / "art.ans"), original);
}

TEST_F(Signals, ASaveFileLoadsBackAsTheSameWorkspace) {
    TempDir dir;
    fs::copy_file(fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans", dir.path() / "art.ans");
    std::vector<std::string> before;
    {
        Session& s = start(dir.path(), {"art.ans"});
        s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:"); }, "the loaded picture");
        s.key(VTERM_KEY_DOWN);
        s.key(VTERM_KEY_DOWN);
        s.key(VTERM_KEY_DOWN);
        s.type("typed on row 4");
        s.wait_for([&] { return s.shows(4, 1, "typed on row 4") && s.cursor() == Cursor{4, 15}; }, "the typing");
        before = screen_image(s, 22, true);
        kill(s.pid(), SIGHUP);
        EXPECT_EQ(s.wait_exit(), 1);
    }
    ASSERT_TRUE(fs::exists(dir.path() / "art.ans.save"));
    Session& s = start(dir.path(), {"art.ans.save"});
    s.wait_for([&] { return s.shows(4, 1, "typed on row 4") && s.shows(24, 1, "Row:"); }, "the saved workspace");
    s.key(VTERM_KEY_DOWN);
    s.key(VTERM_KEY_DOWN);
    s.key(VTERM_KEY_DOWN);
    for (int i = 0; i < 14; ++i) s.key(VTERM_KEY_RIGHT);
    s.wait_for([&] { return s.cursor() == Cursor{4, 15}; }, "the cursor where it was");
    // What the user sees is the same; blanks on black past the end of a row
    // are not in any saved file, so the colour they would give a typed
    // letter comes from the loader, as for every file.
    const std::vector<std::string> after = screen_image(s, 22, true);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
}

// The user's terminal goes away: the pty's master side closes, the program
// gets SIGHUP and then EIO on every read. Nothing can be shown any more; the
// work must be in the file.
TEST_F(Signals, ClosingTheTerminalSavesTheWork) {
    const std::string expected = saved_with_end(type_some_work);
    TempDir dir;
    Session& s = start_editing(dir.path());
    type_some_work(s);
    s.hang_up();
    EXPECT_EQ(s.wait_exit(), 1);
    EXPECT_EQ(read_file(dir.path() / "tapestrium.save"), expected);
}

// Closing a terminal window that runs an interactive shell: the kernel sends
// SIGHUP to the program (the foreground job) and to the shell, and the shell
// sends its jobs SIGHUP again before it exits; the program also reads EIO.
// That is one hang-up, not a user insisting: the work must be saved. The
// signals race with the save, so the test closes the terminal several times.
TEST_F(Signals, ClosingTheTerminalUnderAnInteractiveShellSavesTheWork) {
    const std::string expected = saved_with_end(type_some_work);
    constexpr int kRounds = 20;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        TempDir dir;
        // The hung-up program ends without the leak check, which can spin
        // for minutes in a process whose terminal is gone.
        session_.emplace(Launch{"/bin/bash",
                                {"--norc", "--noprofile", "-i", "-c", "\"$0\"; exit", TAP_BINARY},
                                dir.path(),
                                {{"ASAN_OPTIONS", "detect_leaks=0"}}});
        Session& s = *session_;
        s.wait_for_text(3, 1, kPrompt);
        s.key(VTERM_KEY_ENTER);
        wait_editing_on_altscreen(s);
        type_some_work(s);
        const pid_t program = child_of(s.pid());
        ASSERT_GT(program, 0);
        s.hang_up();
        s.wait_exit();
        // Not our child: it has ended when it is gone or a zombie.
        ASSERT_TRUE(wait_ended(program, kDeadline)) << "the program still runs";
        if (read_file(dir.path() / "tapestrium.save") != expected) ++lost;
    }
    EXPECT_EQ(lost, 0) << "the work was lost in " << lost << " of " << kRounds << " hang-ups";
}

// Under a shell with job control, as a user runs it: a SIGTSTP from outside
// stops the program with the terminal given back; "fg" continues it
// (SIGCONT) and the screen comes back exactly as it was.
TEST_F(Signals, StopAndContinueUnderAShellPutTheScreenBack) {
    TempDir dir;
    const std::string script = "set -m; \"$0\"; echo \"stopped or ended: $?\"; read -r line; fg";
    session_.emplace(Launch{"/bin/bash", {"-c", script, TAP_BINARY}, dir.path()});
    Session& s = *session_;
    s.wait_for_text(3, 1, kPrompt);
    s.key(VTERM_KEY_ENTER);
    wait_editing_on_altscreen(s);
    type_some_work(s);
    const std::vector<std::string> before = screen_image(s, Session::kRows, true);
    const pid_t program = child_of(s.pid());
    ASSERT_GT(program, 0);

    kill(program, SIGTSTP);
    s.wait_for([&] { return !s.altscreen() && row_showing(s, "stopped or ended: 148") != 0; },
               "the shell's screen and its note of the stop");
    EXPECT_EQ(process_state(program), 'T');
    EXPECT_EQ(s.restore_problems(), "the program has not ended");  // everything else is as it was
    EXPECT_NE(row_showing(s, Session::kShellMarker), 0);

    s.key(VTERM_KEY_ENTER);  // the shell reads a line, then runs fg
    s.wait_for([&] { return s.altscreen() && s.shows(2, 1, "line two ╬"); }, "the editing screen again");
    s.settle(100ms);
    EXPECT_EQ(screen_image(s, Session::kRows, true), before);

    goes_on_and_ends_cleanly(s);
}

// Started straight in the pty, the program's process group has no parent in
// its session: the kernel does not stop it, but it gives the terminal back
// and takes it again, and SIGCONT repaints; the screen must not change.
TEST_F(Signals, StopAndContinueWithoutAShellLeaveTheScreenAsItWas) {
    TempDir dir;
    Session& s = start_editing(dir.path());
    type_some_work(s);
    const std::vector<std::string> before = screen_image(s, Session::kRows, true);
    // The continue goes once the stop has been served (the terminal given
    // back and taken again), so it cannot cancel the pending stop instead.
    const std::size_t read_before = s.bytes_read();
    kill(s.pid(), SIGTSTP);
    s.wait_for([&] { return s.bytes_read() > read_before; }, "the stop served");
    kill(s.pid(), SIGCONT);
    s.wait_for([&] { return s.altscreen() && screen_image(s, Session::kRows, true) == before; }, "the screen as it was");
    s.settle(200ms);
    EXPECT_TRUE(s.altscreen());
    EXPECT_EQ(screen_image(s, Session::kRows, true), before);
    goes_on_and_ends_cleanly(s);
}

// The two modes, as the tests below run each case in both.
const struct Mode {
    const char* name;
    std::vector<std::string> args;
} kModes[] = {{"default mode", {}}, {"canvas mode", {"--canvas"}}};

// Signals that end the editor by their default action, sent from outside
// while the user edits: the work is kept first, the terminal given back, the
// user told where, and the program dies of the same signal, so the shell and
// a core dump tell the truth. The crashes (SIGSEGV to SIGTRAP) are saved
// from the handler; the others, like SIGTERM, by the key read.
TEST_F(Signals, ADeadlySignalSavesTheWorkThenKillsWithTheSameSignal) {
    const struct {
        const char* name;
        int signal;
        bool both_modes;
    } cases[] = {
        {"SIGSEGV", SIGSEGV, true},     {"SIGBUS", SIGBUS, true},       {"SIGABRT", SIGABRT, true},
        {"SIGFPE", SIGFPE, true},       {"SIGILL", SIGILL, true},       {"SIGSYS", SIGSYS, false},
        {"SIGTRAP", SIGTRAP, false},    {"SIGUSR1", SIGUSR1, true},     {"SIGUSR2", SIGUSR2, true},
        {"SIGALRM", SIGALRM, true},     {"SIGVTALRM", SIGVTALRM, true}, {"SIGXCPU", SIGXCPU, true},
        {"SIGPIPE", SIGPIPE, true},     {"SIGXFSZ", SIGXFSZ, true},     {"SIGPROF", SIGPROF, false},
        {"SIGPOLL", SIGPOLL, false},    {"SIGPWR", SIGPWR, false},      {"SIGSTKFLT", SIGSTKFLT, false},
        {"SIGRTMIN+0", SIGRTMIN, false}, {"SIGRTMIN+3", SIGRTMIN + 3, false},
    };
    for (const Mode& mode : kModes) {
        const std::string expected = saved_with_end(type_some_work, mode.args);
        for (const auto& c : cases) {
            if (!c.both_modes && !mode.args.empty()) continue;
            SCOPED_TRACE(std::string(mode.name) + ", " + c.name);
            TempDir dir;
            Session& s = start_editing(dir.path(), mode.args);
            type_some_work(s);
            kill(s.pid(), c.signal);
            EXPECT_EQ(s.wait_exit(), 128 + c.signal);
            EXPECT_EQ(s.restore_problems(), "");
            EXPECT_NE(row_showing(s, saved_to(c.name, "tapestrium.save")), 0) << s.dump();
            EXPECT_EQ(read_file(dir.path() / "tapestrium.save"), expected);
            EXPECT_EQ(mode_of(dir.path() / "tapestrium.save"), 0600u);
            EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"tapestrium.save"});
        }
    }
}

#ifdef TAP_TEST_HOOKS
// A real fault in the editor (the test build faults on cue at the key read
// after the typing): the work is saved from the signal handler, even when the
// stack has run out, and the program dies of the fault's signal.
TEST_F(Signals, ARealCrashSavesTheWorkThenDiesOfIt) {
    // The keys read before the fault: Enter at the input-name prompt, then
    // the typing (19 letters, Enter, 10 letters).
    const std::string cue_after = std::to_string(1 + 19 + 1 + 10);
    const struct {
        const char* kind;
        const char* name;
        int signal;
    } cases[] = {
        {"null", "SIGSEGV", SIGSEGV},   {"overflow", "SIGSEGV", SIGSEGV}, {"abort", "SIGABRT", SIGABRT},
        {"divide", "SIGFPE", SIGFPE}, {"trap", "SIGILL", SIGILL},
    };
    for (const Mode& mode : kModes) {
        const std::string expected = saved_with_end(type_some_work, mode.args);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode.name) + ", " + c.kind);
            TempDir dir;
            Session& s = start_editing(dir.path(), mode.args,
                                       {{"TAPESTRIUM_TEST_CRASH", std::string(c.kind) + ":" + cue_after}});
            type_some_work_to_a_fault(s);
            EXPECT_EQ(s.wait_exit(), 128 + c.signal);
            EXPECT_EQ(s.restore_problems(), "");
            EXPECT_NE(row_showing(s, saved_to(c.name, "tapestrium.save")), 0) << s.dump();
            EXPECT_EQ(read_file(dir.path() / "tapestrium.save"), expected);
            EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"tapestrium.save"});
        }
    }
}

// A second crash inside the last words (the test build aborts there on cue)
// does not start them again: the terminal is given back and the program dies
// of the second signal, with nothing half-saved.
TEST_F(Signals, ACrashWhileKeepingTheWorkEndsAtOnce) {
    TempDir dir;
    Session& s = start_editing(dir.path(), {}, {{"TAPESTRIUM_TEST_CRASH", "twice:" + std::to_string(1 + 19 + 1 + 10)}});
    type_some_work_to_a_fault(s);
    EXPECT_EQ(s.wait_exit(), 128 + SIGABRT);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_EQ(row_showing(s, "Received"), 0) << s.dump();
    EXPECT_TRUE(fs::is_empty(dir.path()));
}
#endif

// A file opened and looked at but not changed: an emergency has nothing to
// lose, so nothing is written (closing the terminal on it again and again
// leaves no pile of .save files), and the message says why. A change that
// was undone again is no change either.
TEST_F(Signals, AnUntouchedFileLeavesNothingBehind) {
    const struct {
        const char* what;
        int signal;  // 0: the terminal is closed
        const char* message;
    } ends[] = {
        {"SIGHUP", SIGHUP, "Received SIGHUP; workspace not saved: the {} is as it was loaded"},
        {"SIGTERM", SIGTERM, "Received SIGTERM; workspace not saved: the {} is as it was loaded"},
        {"SIGSEGV", SIGSEGV, "Received SIGSEGV; workspace not saved: the {} is as it was loaded"},
        {"SIGUSR1", SIGUSR1, "Received SIGUSR1; workspace not saved: the {} is as it was loaded"},
        {"closing the terminal", 0, ""},
    };
    for (const Mode& mode : kModes) {
        for (const auto& end : ends) {
            for (const bool undone : {false, true}) {
                SCOPED_TRACE(std::string(mode.name) + ", " + end.what + (undone ? ", a change undone" : ""));
                TempDir dir;
                fs::copy_file(fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans", dir.path() / "art.ans");
                std::vector<std::string> args = mode.args;
                args.push_back("art.ans");
                Session& s = start(dir.path(), args);
                s.wait_for([&] { return s.shows(1, 1, "╔══╗") && s.shows(24, 1, "Row:"); }, "the loaded picture");
                s.key(VTERM_KEY_DOWN);
                s.key(VTERM_KEY_RIGHT);
                if (undone) {
                    s.send("\x1bt");  // canvas mode: typing keeps the cells' colours (the default ignores Alt-T)
                    s.type("Q");
                    s.wait_for([&] { return s.shows(2, 2, "Q"); }, "the typed Q");
                    s.key(VTERM_KEY_LEFT);
                    s.type(" ");  // the blank it replaced, in the cell's own colour
                    s.key(VTERM_KEY_LEFT);
                }
                s.wait_for([&] { return s.shows(2, 1, "║  ║") && s.cursor() == Cursor{2, 2}; }, "the picture as loaded");
                if (end.signal != 0) {
                    kill(s.pid(), end.signal);
                    EXPECT_EQ(s.wait_exit(), end.signal == SIGSEGV || end.signal == SIGUSR1 ? 128 + end.signal : 1);
                    EXPECT_EQ(s.restore_problems(), "");
                    std::string message = end.message;
                    message.replace(message.find("{}"), 2, mode.args.empty() ? "workspace" : "canvas");
                    EXPECT_NE(row_showing(s, message), 0) << s.dump();
                } else {
                    s.hang_up();
                    EXPECT_EQ(s.wait_exit(), 1);
                }
                EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"art.ans"});
            }
        }
    }
}

}  // namespace
}  // namespace tap::e2e
