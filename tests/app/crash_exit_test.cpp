// The last words after a crash, as the signal handler runs them: the work is
// kept before the terminal is given back, the message comes after, on
// standard error, naming the signal and the file, and nothing allocates.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "ansifile/workspace.h"
#include "app/emergency.h"
#include "saving/emergency.h"
#include "saving/safewrite.h"
#include "saving/saveprompt.h"
#include "tests/support/allocation_count.h"
#include "tests/support/scripted_host.h"

namespace tap {
namespace {

namespace fs = std::filesystem;

// What the terminal's give-back saw when it ran.
struct AtGiveBack {
    static inline int stderr_read = -1;
    static inline fs::path file;
    static inline bool ran = false;
    static inline bool file_there = false;
    static inline bool message_yet = false;

    static void give_back()
    {
        ran = true;
        file_there = fs::exists(file);
        pollfd p{stderr_read, POLLIN, 0};
        message_yet = poll(&p, 1, 0) > 0;
    }
};

// Standard error into a pipe while the object lives.
class CapturedStderr {
public:
    CapturedStderr()
    {
        EXPECT_EQ(pipe(fds_), 0);
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_ = dup(STDERR_FILENO);
        dup2(fds_[1], STDERR_FILENO);
    }
    ~CapturedStderr()
    {
        release();
        close(fds_[0]);
    }
    void release()
    {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(fds_[1]);
        saved_ = -1;
    }
    int read_end() const { return fds_[0]; }
    std::string text()
    {
        release();
        std::string out;
        char buf[4096];
        for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<size_t>(n));
        return out;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

TEST(CrashExit, KeepsTheWorkThenGivesTheTerminalBackThenSaysWhere)
{
    const fs::path dir = fs::temp_directory_path() / ("tap_crash_exit_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const struct {
        int signo;
        std::string name;
    } cases[] = {
        {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGABRT, "SIGABRT"},
        {SIGILL, "SIGILL"},   {SIGFPE, "SIGFPE"}, {SIGRTMIN + 3, "SIGRTMIN+3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.fill('\0');
        colormap.fill(15);
        emergency_canvas(nullptr);
        forget_work_saved();
        infname = (dir / ("pic" + std::to_string(c.signo) + ".ans")).string();
        work_loaded();
        std::copy_n("Work in progress", 16, screen.data());

        CapturedStderr err;
        AtGiveBack::stderr_read = err.read_end();
        AtGiveBack::file = infname + ".save";
        AtGiveBack::ran = false;
        long allocations = 0;
        if (test::can_count_allocations())
            allocations = test::allocations_in([&] { crash_exit(c.signo, AtGiveBack::give_back); });
        else
            crash_exit(c.signo, AtGiveBack::give_back);
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(err.text(), "Received " + c.name + "; workspace saved to " + infname + ".save\n");
        EXPECT_TRUE(AtGiveBack::ran);
        EXPECT_TRUE(AtGiveBack::file_there);
        EXPECT_FALSE(AtGiveBack::message_yet);
        std::ifstream in(infname + ".save", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(10, 18), "Work in progress\r\n");
    }
    infname.clear();
    fs::remove_all(dir);
}

// After the save at the end of editing has written the work, a crash on the
// way out names that file and writes no other; another file written since
// (an export) changes nothing.
TEST(CrashExit, AfterTheSaveNamesItsFile)
{
    const fs::path dir = fs::temp_directory_path() / ("tap_crash_saved_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    screen.fill('\0');
    colormap.fill(15);
    emergency_canvas(nullptr);
    infname = (dir / "pic.ans").string();
    work_loaded();
    std::copy_n("Saved at the end", 16, screen.data());
    const std::string out = (dir / "out.ans").string();
    {
        test::ScriptedHost keys;
        keys.type(out).enter();
        const std::optional<SaveOutcome> saved = save_prompt("", "saved bytes", 1, LoadedFile{}, true);
        ASSERT_TRUE(saved.has_value() && saved->saved);
    }
    // A file written otherwise (an export) is not where the work is.
    ASSERT_EQ(write_file_safely((dir / "pic.png").string(), "an export"), WriteResult::written);
    CapturedStderr err;
    AtGiveBack::stderr_read = err.read_end();
    AtGiveBack::file = out;
    crash_exit(SIGSEGV, AtGiveBack::give_back);
    EXPECT_EQ(err.text(), "Received SIGSEGV; workspace saved to " + out + "\n");
    EXPECT_FALSE(AtGiveBack::message_yet);
    EXPECT_FALSE(fs::exists(infname + ".save"));
    forget_work_saved();
    infname.clear();
    fs::remove_all(dir);
}

TEST(SignalName, NamesEverySignalAnEmergencyCanName)
{
    const struct {
        int signo;
        std::string name;
    } cases[] = {
        {SIGHUP, "SIGHUP"},     {SIGTERM, "SIGTERM"},     {SIGUSR1, "SIGUSR1"},   {SIGXFSZ, "SIGXFSZ"},
        {SIGPIPE, "SIGPIPE"},   {SIGVTALRM, "SIGVTALRM"}, {SIGSEGV, "SIGSEGV"},   {SIGTRAP, "SIGTRAP"},
        {SIGRTMIN, "SIGRTMIN+0"}, {SIGRTMAX, "SIGRTMIN+" + std::to_string(SIGRTMAX - SIGRTMIN)},
        {SIGCHLD, "signal 17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(signal_name(c.signo), c.name);
}

}  // namespace
}  // namespace tap
