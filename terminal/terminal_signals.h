#pragma once
// Signals while the terminal is ours. Handlers only do what is safe in a
// handler: give the terminal back with precomputed bytes and saved modes,
// take it again, record a flag and wake the key read through a pipe, and
// after a crash run the program's own async-signal-safe last words.
#include <string_view>

#include <signal.h>
#include <termios.h>

namespace tap::term::sig {

// The bytes that leave our screen (reset attributes, show the cursor, leave
// the alternate screen) and enter it again, and the two sets of tty modes:
// the ones found at start and ours. Call before the terminal is marked ours.
void prepare(std::string_view leave, std::string_view enter, const termios& found, const termios& ours);

// Creates the wake-up pipe, the stack the crash handler runs on (so a stack
// overflow reaches it too) and installs every handler. Returns false when the
// pipe cannot be made.
bool install();

// A crash (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGSYS, SIGTRAP) calls
// this, when set, with the terminal still ours and every other signal held
// off; it must be async-signal-safe and allocate nothing. It may give the
// terminal back with the function it is handed before it prints. Then the
// terminal is given back and the program dies of the same signal. A second
// crash while it runs goes straight to the signal's default action.
using CrashHook = void (*)(int signo, void (*give_back_terminal)());
void on_crash(CrashHook hook);

// The signals that end the program with status 1 after the emergency; the
// other emergency signals end it as their default action does (die_by).
bool ends_with_status(int signo);
// Dies of signo as its default action does (its exit status, a core dump);
// async-signal-safe.
[[noreturn]] void die_by(int signo);
// Readable after a signal that the key read should see; drain() empties it.
int wake_fd();
void drain();

// The terminal is ours from start until the final restore; it is active
// while our screen and modes are on it (not while suspended).
void set_owned(bool owned);
void set_active(bool active);
bool active();

// Async-signal-safe: leaves our screen and puts the found modes back, once.
void leave_now();

// Flags set by the handlers, taken (read and cleared) by the program.
bool take_resize();
bool resize_waiting();  // read without clearing
bool take_repaint();
// The emergency waiting to be handled (the number of the first stop signal
// that arrived), or 0. Later stop signals change nothing. The stop signals:
// SIGHUP, SIGTERM, SIGQUIT and SIGINT; and those whose default would end the
// program that no crash sends: SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGXFSZ (held off while a file is written, so a write past the
// limit fails instead), SIGPIPE, SIGPOLL, SIGPWR, SIGSTKFLT and the real-time
// signals.
int emergency();
// The terminal was lost (end of input, read error): an emergency like SIGHUP
// that does not count as a signal.
void note_lost();

// Holds off the signals whose handlers write to the terminal or take it away
// while a frame is written, so no escape sequence is cut in two.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    sigset_t old{};
};

}  // namespace tap::term::sig
