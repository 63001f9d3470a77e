// A whole editing session through the program's start-up: load a file, edit,
// open every panel and use every tool, fail one save and make the next. The
// test build runs under AddressSanitizer, whose leak checker then finds any
// allocation the session lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ansifile/encoder.h"
#include "ansifile/workspace.h"
#include "app/startup.h"
#include "iolib/settings.h"
#include "platform/keycodes.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAP_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAP_LEAK_CHECK 1
#endif
#endif
#ifdef TAP_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace tap::test {
namespace {

namespace fs = std::filesystem;

// A picture the writer made (it is also a seed of the loader's fuzz target).
const fs::path fixture = fs::path(__FILE__).parent_path().parent_path() / "fuzz/corpus/loader/writer.ans";

// Runs the session in a fresh directory, which it leaves afterwards.
class SessionDir {
public:
    SessionDir() : old(fs::current_path())
    {
        std::string pattern = (fs::temp_directory_path() / "tap-session.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        fs::current_path(dir);
    }
    ~SessionDir()
    {
        fs::current_path(old);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    SessionDir(const SessionDir&) = delete;
    SessionDir& operator=(const SessionDir&) = delete;

    fs::path dir;

private:
    fs::path old;
};

void script(ScriptedHost& k)
{
    auto repeat = [&](KeyName key, int n) {
        for (int i = 0; i < n; ++i)
            k.key(key);
    };
    // Typing, insert mode, word and tab moves, deletions.
    k.type("Session");
    k.key(KeyName::ins).type("[ins]").key(KeyName::ins);
    k.ctrl('a').ctrl('f').key(9).key(KeyName::del).key(8).ctrl('t');
    k.ctrl('q').key('d').ctrl('q').key('s');
    // Panels: help, special character, colour, box set.
    k.fkey(1).key('x');
    k.fkey(2).type("b2");
    k.fkey(5).type("4E");
    k.fkey(6).key('b');
    // Tools: paint, make box, unmake box, lines, deposit, undo.
    repeat(KeyName::down, 3);
    k.fkey(3);
    repeat(KeyName::right, 6);
    repeat(KeyName::down, 2);
    k.fkey(3);
    k.fkey(7);
    repeat(KeyName::right, 10);
    repeat(KeyName::down, 4);
    k.fkey(7);
    k.fkey(4);
    k.ctrl('b');
    repeat(KeyName::right, 8);
    repeat(KeyName::down, 3);
    k.ctrl('b');
    k.fkey(8);
    repeat(KeyName::right, 8);
    repeat(KeyName::down, 3);
    k.fkey(8);
    repeat(KeyName::down, 8);
    k.fkey(9).fkey(10);
    k.ctrl('l').ctrl('l').ctrl('l');
    // Row commands: colour synch, split, delete, zap, undo; the row moves.
    k.ctrl('k').ctrl('n').ctrl('y').ctrl('k').ctrl('n').ctrl('y');
    k.ctrl('z').fkey(4);
    k.key(KeyName::pgup).key(KeyName::pgdn).key(KeyName::home).key(KeyName::up).ctrl('r').ctrl('c');
    k.esc();
    // Leave; the first name cannot be created, the second is saved.
    k.key(KeyName::end);
    k.type("no/x.ans").enter();
    k.key(' ');
    k.type("saved.ans").enter();
}

TEST(LeakSession, WholeSessionLeavesNothingAllocated)
{
    ASSERT_TRUE(fs::is_regular_file(fixture)) << fixture;
    {
        const SessionDir session;
        fs::copy_file(fixture, session.dir / "art.ans");
        clear_page();
        ScriptedHost keys;
        script(keys);

        std::string program = "tapestrium";
        std::string input = "art.ans";
        std::vector<char*> argv = {program.data(), input.data(), nullptr};
        EXPECT_TRUE(tap::startup(2, argv.data()).saved);
        EXPECT_EQ(keys.keys_left(), 0u) << "the session ended before its script did";

        const fs::path saved = session.dir / "saved.ans";
        ASSERT_TRUE(fs::is_regular_file(saved));
        EXPECT_GT(fs::file_size(saved), 0u);
        std::ifstream in(saved, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, ansi_image()) << "the file holds the edited workspace";
        EXPECT_EQ(std::string(row(screen, 0)).substr(0, 12), "Session[ins]");
        EXPECT_NE(std::find(colormap.begin(), colormap.begin() + 22 * ws_stride, '\x4E'),
                  colormap.begin() + 22 * ws_stride)
            << "the picked colour was painted";
        EXPECT_FALSE(fs::exists(session.dir / "no"));
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(session.dir), fs::directory_iterator()).size(), 2u)
            << "a temporary file was left behind";
    }
#ifdef TAP_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks: see the report above";
#endif
}

}  // namespace
}  // namespace tap::test
