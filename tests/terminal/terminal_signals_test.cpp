// The stop and continue handlers against each other: a SIGCONT that arrives
// while the SIGTSTP handler is giving the terminal back must not leave the
// user's modes on a terminal that shows our screen.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "terminal/terminal_signals.h"

namespace tap::term::sig {
namespace {

bool read_byte(int fd, char& c)
{
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

void write_byte(int fd, char c)
{
    while (::write(fd, &c, 1) < 0 && errno == EINTR) {
    }
}

// The child: a session of its own on the pty's slave (so its process group is
// orphaned and SIGTSTP does not stop it, as under the end-to-end harness), our
// modes set, the handlers installed. For each 'c' on `ask` it answers on
// `answer` whether the terminal holds our modes ('y') or the found ones ('n').
[[noreturn]] void child(const char* slave_name, int ask, int answer)
{
    setsid();
    const int slave = ::open(slave_name, O_RDWR);
    if (slave < 0)
        _exit(2);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    termios found{};
    tcgetattr(STDIN_FILENO, &found);
    found.c_lflag |= ECHO | ICANON;
    tcsetattr(STDIN_FILENO, TCSANOW, &found);
    termios ours = found;
    ours.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    prepare("\x1b[?1049l", "\x1b[?1049h", found, ours);
    if (!install())
        _exit(2);
    tcsetattr(STDIN_FILENO, TCSANOW, &ours);
    set_owned(true);
    set_active(true);
    write_byte(answer, 'r');
    char c = 0;
    while (read_byte(ask, c) && c == 'c') {
        termios now{};
        tcgetattr(STDIN_FILENO, &now);
        write_byte(answer, (now.c_lflag & ECHO) == 0 ? 'y' : 'n');
    }
    _exit(0);
}

void spin_for(std::chrono::nanoseconds d)
{
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
    }
}

TEST(TerminalSignals, AContinueDuringTheStopHandlerLeavesOurModes)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const char* slave_name = ptsname(master);
    ASSERT_NE(slave_name, nullptr);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    int ask[2];
    int answer[2];
    ASSERT_EQ(pipe(ask), 0);
    ASSERT_EQ(pipe(answer), 0);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ask[1]);
        close(answer[0]);
        child(slave_name, ask[0], answer[1]);
    }
    close(ask[0]);
    close(answer[1]);

    char c = 0;
    ASSERT_TRUE(read_byte(answer[0], c));
    ASSERT_EQ(c, 'r');
    // The continue is sent at spread-out moments after the stop, so some of
    // them land inside the stop handler, between its screen bytes and modes.
    int wrong = 0;
    char drain[4096];
    for (int i = 0; i < 1000; ++i) {
        kill(pid, SIGTSTP);
        spin_for(std::chrono::nanoseconds((i % 60) * 1000));
        kill(pid, SIGCONT);
        write_byte(ask[1], 'c');
        if (!read_byte(answer[0], c))
            break;
        if (c != 'y')
            ++wrong;
        while (::read(master, drain, sizeof drain) > 0) {
        }
    }
    close(ask[1]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(answer[0]);
    close(master);
    EXPECT_EQ(wrong, 0) << "times the terminal was left in the found modes";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tap::term::sig
