// The editor inside tmux, which many users tell to call its panes
// xterm-256color: tmux repeats (CSI b) only a preceding ASCII character, so
// runs of box and shade glyphs must arrive written out, or they show cut
// short. tmux runs in the pty as a user starts it; what its client draws is
// read back by libvterm.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/support/processes.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::e2e {
namespace {

// The program file of a command, from PATH; empty when there is none.
std::filesystem::path on_path(const std::string& command)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path p = std::filesystem::path(dir) / command;
        if (!dir.empty() && access(p.c_str(), X_OK) == 0)
            return p;
    }
    return {};
}

// A tmux server of the test's own, on a socket in its directory; ended
// with everything in it when the object goes, also when a wait failed.
class TmuxServer {
public:
    TmuxServer(std::filesystem::path tmux, const TempDir& dir)
        : tmux_(std::move(tmux)), dir_(dir.path()), socket_((dir.path() / "socket").string())
    {
        std::ofstream(dir_ / "tmux.conf") << "set -g default-terminal xterm-256color\n"
                                          << "set -g status off\n";
    }
    ~TmuxServer()
    {
        try {
            Session stop(launch({"kill-server"}));
            stop.wait_exit();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "tmux kill-server: " << e.what();
        }
        // The server and the programs in it were adopted by this process when
        // the client's session ended: all must be gone before the next test.
        for (const Process& p : descendants()) {
            if (p.state != 'Z') {
                EXPECT_TRUE(wait_ended(p.pid, kDeadline)) << p.pid << " " << p.exe;
            }
        }
    }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    // tmux with these arguments, as a client of this server. TMUX unset: a
    // test run from inside tmux would otherwise be refused a session of its own.
    Launch launch(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"-S", socket_, "-f", (dir_ / "tmux.conf").string()});
        return Launch{tmux_, std::move(args), dir_, {{"TMUX", ""}}};
    }

private:
    std::filesystem::path tmux_, dir_;
    std::string socket_;
};

TEST(UnderTmux, RunsOfBoxAndShadeGlyphsShowWhole)
{
    const std::filesystem::path tmux = on_path("tmux");
    ASSERT_FALSE(tmux.empty()) << "tmux is needed (scripts/deps.sh test installs it)";
    TempDir dir;
    // Runs of shades, double lines and a letter; a box in colours.
    std::ofstream(dir.path() / "art.ans", std::ios::binary)
        << std::string(12, '\xB0') << ' ' << std::string(10, '\xCD') << ' ' << std::string(10, 'x') << "\r\n"
        << "\x1b[1;33;44m\xC9" << std::string(16, '\xCD') << "\xBB\x1b[0m\r\n"
        << "\x1b[1;33;44m\xBA" << std::string(16, '\xB2') << "\xBA\x1b[0m\r\n"
        << "\x1b[1;33;44m\xC8" << std::string(16, '\xC4') << "\xBC\x1b[0m\r\n";
    const std::vector<std::string> rows = {
        "░░░░░░░░░░░░ ══════════ xxxxxxxxxx",
        "╔════════════════╗",
        "║▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓║",
        "╚────────────────╝",
    };
    TmuxServer server(tmux, dir);
    Session s(server.launch({"new-session", "-c", dir.path().string(), TAP_BINARY, "art.ans"}));
    s.wait_for([&] { return s.shows(24, 1, "Row:"); }, "the editing screen inside tmux");
    s.wait_for(
        [&] {
            for (size_t r = 0; r < rows.size(); ++r) {
                if (!s.shows(static_cast<int>(r) + 1, 1, rows[r]))
                    return false;
            }
            return true;
        },
        "the art whole");
    EXPECT_EQ(s.fg(2, 1), 14);
    EXPECT_EQ(s.bg(3, 10), 1);
}

}  // namespace
}  // namespace tap::e2e
