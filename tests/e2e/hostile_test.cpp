// Nothing from a file or a file name reaches the user's terminal as a
// control: a file full of title, clipboard, string, C1, mode and query
// sequences is loaded, and names with control bytes are shown in messages;
// libvterm must see no title, no OSC, no bell and no mode the program did
// not set itself.
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/editing.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kHostile = fs::path(TAP_SOURCE_DIR) / "tests/fixtures/hostile/hostile.ans";
// Box glyphs around OSC text: in UTF-8, ╝ ends in 0x9D (OSC) and ╜ in 0x9C (ST).
const fs::path kBoxGlyphs = fs::path(TAP_SOURCE_DIR) / "tests/fixtures/hostile/c1_box_glyphs.ans";

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : " | ") + i;
    return out;
}


// What the terminal shows while the program edits, beyond the screen's
// cells: the modes it left switched and what libvterm was asked to do.
struct TerminalState {
    std::string problems;  // restore_problems() while running
    std::string title;
    std::string osc;
    int bells;
    bool cursor_visible;
    bool operator==(const TerminalState&) const = default;
};

TerminalState state_of(const Session& s) {
    return {s.restore_problems(), s.title(), joined(s.osc()), s.bells(), s.cursor_visible()};
}

std::ostream& operator<<(std::ostream& out, const TerminalState& t) {
    return out << "problems {" << t.problems << "} title {" << t.title << "} osc {" << t.osc << "} bells "
               << t.bells << " cursor " << (t.cursor_visible ? "shown" : "hidden");
}

// The editing screen with a harmless file: what the program itself sets.
TerminalState editing_state_with(const fs::path& file) {
    TempDir dir;
    fs::copy_file(file, dir.path() / "pic.ans");
    Session s(Launch{TAP_BINARY, {"pic.ans"}, dir.path()});
    wait_editing_on_altscreen(s);
    s.settle(100ms);
    return state_of(s);
}

// The oracle can see what the file would do: sent raw to the terminal, it
// sets the title, asks for the clipboard, rings, hides the cursor and
// switches modes.
TEST(Hostile, TheFileWouldTakeOverATerminalThatShowedItRaw) {
    TempDir dir;
    Session s(Launch{"/bin/sh", {"-c", "cat \"$0\"; sleep 5", kHostile.string()}, dir.path()});
    s.wait_for([&] { return row_showing(s, "last line") != 0; }, "the whole file");
    s.settle(50ms);
    EXPECT_NE(s.title(), "");
    EXPECT_NE(joined(s.osc()).find("52;"), std::string::npos) << joined(s.osc());
    EXPECT_GT(s.bells(), 0);
    EXPECT_FALSE(s.cursor_visible());
    const std::string problems = s.restore_problems();
    for (const char* mode : {"mode ?1000 set", "mode ?2004 set", "keypad application mode"})
        EXPECT_NE(problems.find(mode), std::string::npos) << mode << " in: " << problems;
}

TEST(Hostile, LoadingTheFileLeavesTheTerminalAsTheProgramSetsIt) {
    const TerminalState plain = editing_state_with(fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans");
    EXPECT_EQ(plain.title, "");
    EXPECT_EQ(plain.osc, "");
    EXPECT_EQ(plain.bells, 0);

    TempDir dir;
    fs::copy_file(kHostile, dir.path() / "hostile.ans");
    Session s(Launch{TAP_BINARY, {"hostile.ans"}, dir.path()});
    wait_editing_on_altscreen(s);
    s.wait_for([&] { return row_showing(s, "HOSTILE FILE") != 0; }, "the file's first line");
    s.settle(200ms);
    EXPECT_EQ(state_of(s), plain) << s.dump();
    EXPECT_NE(row_showing(s, "last line"), 0) << s.dump();
    // C1 bytes in the file are code page 437 glyphs on the screen.
    EXPECT_NE(row_showing(s, "c1 bytes ¢31m ¥0;c1 title£"), 0) << s.dump();
    // Any answer to the file's queries would have arrived as keys and moved the cursor.
    EXPECT_TRUE(s.shows(24, 1, "Row:  1  Col:  1")) << s.dump();
    EXPECT_EQ(s.cursor(), (Cursor{1, 1}));

    // The editor works as ever, and leaves the terminal as it found it.
    s.type("ok");
    s.wait_for([&] { return s.shows(1, 1, "ok") && s.cursor() == Cursor{1, 3}; }, "typing over the file");
    s.key(VTERM_KEY_END);
    s.wait_for([&] { return s.shows(25, 1, "Output file [.ANS]? ") && s.shows(25, 25, "hostile "); },
               "the output-name prompt");
    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_EQ(s.title(), "");
    EXPECT_EQ(joined(s.osc()), "");
    EXPECT_EQ(s.bells(), 1);  // End's own beep
    EXPECT_EQ(read_file(dir.path() / "hostile.ans").find("ok"), 10u);  // after the first SGR
}

// In a locale that is not UTF-8 the terminal may read bytes 0x80-0x9F as
// controls (CSI, OSC, ST): the editor sends no byte from 0x80 up at all, so
// the file's C1 bytes and its box glyphs can reach an 8-bit terminal only as
// ASCII and line drawing.
TEST(Hostile, InALocaleThatIsNotUtf8NoByteFrom0x80UpReachesTheTerminal) {
    struct Case {
        fs::path file;
        const char* shown;  // a row as the 8-bit terminal must show it
    };
    const Case files[] = {
        {kHostile, "c1 bytes c31m Y0;c1 titleL"},
        {kBoxGlyphs, "0;pwned by box glyphs"},
    };
    for (const Case& file : files)
    for (const char* type : {"xterm", "xterm-256color", "linux"}) {
        SCOPED_TRACE(file.file.filename().string() + " " + type);
        TempDir dir;
        fs::copy_file(file.file, dir.path() / "hostile.ans");
        Session s(Launch{TAP_BINARY, {"hostile.ans"}, dir.path(), {{"TERM", type}, {"LANG", "C"}, {"LC_ALL", "C"}}, false});
        s.wait_for([&] { return row_showing(s, "last line") != 0 && s.shows(25, 73, "0VrLin"); }, "the whole file");
        s.settle(200ms);
        EXPECT_EQ(s.title(), "");
        EXPECT_EQ(joined(s.osc()), "");
        EXPECT_EQ(s.bells(), 0);
        EXPECT_NE(row_showing(s, file.shown), 0) << s.dump();
        s.key(VTERM_KEY_END);
        s.wait_for_text(25, 1, "Output file [.ANS]? ");
        s.key(VTERM_KEY_ENTER);
        EXPECT_EQ(s.wait_exit(), 0);
        EXPECT_EQ(s.high_bytes_read(), 0u);
        EXPECT_EQ(s.title(), "");
        EXPECT_EQ(joined(s.osc()), "");
    }
}

// Box glyphs in an 8-bit locale come from the terminal's line-drawing set;
// --utf8 sends UTF-8 to a UTF-8 terminal behind such a locale.
TEST(Hostile, BoxGlyphsInLineDrawingUnlessUtf8IsAskedFor) {
    struct Case {
        const char* type;
        std::vector<std::string> options;
        bool utf8;
        const char* top_row;
    };
    const Case cases[] = {
        {"xterm-256color", {}, false, "┌──┐"},
        {"linux", {}, false, "┌──┐"},
        {"ansi", {}, false, "+==+"},  // its line-drawing set is code page 437 bytes
        {"xterm-256color", {"--utf8"}, true, "╔══╗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.utf8 ? " --utf8" : ""));
        TempDir dir;
        fs::copy_file(fs::path(TAP_SOURCE_DIR) / "tests/fixtures/ansi/other_editor.ans", dir.path() / "art.ans");
        std::vector<std::string> args = c.options;
        args.push_back("art.ans");
        Session s(Launch{TAP_BINARY, args, dir.path(), {{"TERM", c.type}, {"LANG", "C"}, {"LC_ALL", "C"}}, c.utf8});
        s.wait_for([&] { return s.shows(1, 1, c.top_row) && s.shows(24, 1, "Row:"); }, "the picture's top row");
        EXPECT_EQ(s.high_bytes_read() > 0, c.utf8);
    }
}

// A name given on the command line that holds an OSC title sequence and a
// bell: the emergency message shows it escaped, and the file gets the name
// as given.
TEST(Hostile, TheEmergencyMessageShowsAControlNameEscaped) {
    TempDir dir;
    const std::string name = "e\x1b]0;pwned\x07";
    Session s(Launch{TAP_BINARY, {name}, dir.path()});
    wait_editing_on_altscreen(s);
    s.type("work");
    s.wait_for([&] { return s.shows(1, 1, "work") && s.cursor() == Cursor{1, 5}; }, "the typed work");
    kill(s.pid(), SIGTERM);
    EXPECT_EQ(s.wait_exit(), 1);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_NE(row_showing(s, "Received SIGTERM; workspace saved to e\\x1b]0;pwned\\x07.ans.save"), 0)
        << s.dump();
    EXPECT_EQ(s.title(), "");
    EXPECT_EQ(joined(s.osc()), "");
    EXPECT_EQ(s.bells(), 0);
    EXPECT_NE(read_file(dir.path() / (name + ".ans.save")).find("work"), std::string::npos);
}

// A name whose directory does not exist, with a bell and an escape in it:
// the field shows their code page 437 glyphs, the failure message shows them
// escaped, and once the directory is there the file takes the name as typed.
TEST(Hostile, CantCreateShowsAControlNameEscaped) {
    TempDir dir;
    const std::string dirname = "n\x07";
    Session s(Launch{TAP_BINARY, {dirname + "/\x1b[5m"}, dir.path()});
    wait_editing_on_altscreen(s);
    s.key(VTERM_KEY_END);
    s.wait_for([&] { return s.shows(25, 1, "Output file [.ANS]? ") && s.shows(25, 25, "n•/←[5m"); },
               "the prompt with the name's glyphs");
    s.key(VTERM_KEY_ENTER);
    s.wait_for_text(25, 1, "Can't create n\\x07/\\x1b[5m.ans. Press key...");
    s.settle(100ms);
    EXPECT_EQ(s.bells(), 1);  // End's own beep
    EXPECT_EQ(s.title(), "");
    EXPECT_EQ(joined(s.osc()), "");
    EXPECT_TRUE(s.cursor_visible());

    fs::create_directory(dir.path() / dirname);
    s.type("x");
    s.wait_for([&] { return s.shows(25, 1, "Output file [.ANS]? ") && s.shows(25, 25, "n•/←[5m.ans"); },
               "the prompt again with the failed name");
    s.key(VTERM_KEY_ENTER);
    EXPECT_EQ(s.wait_exit(), 0);
    EXPECT_EQ(s.restore_problems(), "");
    EXPECT_TRUE(fs::exists(dir.path() / dirname / "\x1b[5m.ans"));
}

}  // namespace
}  // namespace tap::e2e
