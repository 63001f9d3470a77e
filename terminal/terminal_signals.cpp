#include "terminal/terminal_signals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tap::term::sig {

namespace {

static_assert(std::atomic<int>::is_always_lock_free);

// Everything the handlers touch: fixed buffers and lock-free atomics.
char leave_bytes[256];
size_t leave_len = 0;
char enter_bytes[256];
size_t enter_len = 0;
termios found_modes{};
termios our_modes{};

std::atomic<int> owned_flag{0};
std::atomic<int> active_flag{0};
std::atomic<int> resize_flag{0};
std::atomic<int> repaint_flag{0};
std::atomic<int> emergency_signo{0};
std::atomic<int> crashing{0};
std::atomic<CrashHook> crash_hook{nullptr};
static_assert(std::atomic<CrashHook>::is_always_lock_free);

// The crash handler's own stack: a stack overflow leaves none to run on.
alignas(16) std::array<char, 256 * 1024> crash_stack;

int wake_read = -1;
int wake_write = -1;

// Stop signals that end the program with status 1 once the work is kept.
constexpr int status_signals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};
// Stop signals that end it as their default action does once the work is
// kept: what the default of each would otherwise do at once, with the work
// lost and the terminal left in our modes.
constexpr int ending_signals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                  SIGXFSZ, SIGPIPE, SIGPOLL, SIGPWR, SIGSTKFLT};
// Crashes: the program's state cannot be trusted, and the flow may never come
// back to a key read. The handler keeps the work from where it is.
constexpr int crash_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

// Every stop signal in turn, the real-time ones included.
template <class F>
void for_each_stop_signal(F&& f)
{
    for (const int s : status_signals)
        f(s);
    for (const int s : ending_signals)
        f(s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        f(s);
}

// Every byte to fd, for the signal handlers; a terminal that is gone ends it.
// Kept apart from platform/writeall on purpose: a handler may call only
// async-signal-safe code, and this copy stays next to the handlers that
// depend on that, so a change made to the general one for its other callers
// cannot reach them unnoticed.
void write_all(int fd, const char* bytes, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, bytes, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        bytes += w;
        n -= static_cast<size_t>(w);
    }
}

void copy_bytes(std::string_view from, char* to, size_t& len)
{
    len = std::min(from.size(), sizeof leave_bytes);
    std::memcpy(to, from.data(), len);
}

void wake()
{
    if (wake_write >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t w = ::write(wake_write, &b, 1);
    }
}

// Async-signal-safe: puts our screen and modes on the terminal again. Also
// when we never gave it back: after a SIGSTOP the shell may have put its own
// modes there, and the screen may hold anything.
void enter_now()
{
    if (!owned_flag.load())
        return;
    tcsetattr(STDIN_FILENO, TCSANOW, &our_modes);
    write_all(STDOUT_FILENO, enter_bytes, enter_len);
    active_flag.store(1);
}

// The work first (the hook), then the terminal, then death by the signal,
// so the exit status and a core dump tell the truth. Every other signal is
// held off meanwhile: a fault inside finds its signal held and dies of it at
// once; a crash that comes through all the same (abort unblocks its signal)
// finds the flag set and only gives the terminal back before it dies.
void on_crash_signal(int signo)
{
    if (crashing.exchange(1) != 0) {
        leave_now();
        die_by(signo);
    }
    const CrashHook hook = crash_hook.load();
    if (hook != nullptr)
        hook(signo, leave_now);
    leave_now();
    die_by(signo);
}

// Only the first stop is recorded; later ones wait for the save it starts.
// A repeated SIGHUP is one hang-up arriving by several ways (the shell passes
// it on, the kernel sends its own, the read fails), and a SIGTERM then SIGHUP
// is a session being closed: neither may cut the save short.
void on_emergency(int signo)
{
    const int saved = errno;
    int none = 0;
    if (emergency_signo.compare_exchange_strong(none, signo))
        wake();
    errno = saved;
}

void on_winch(int)
{
    const int saved = errno;
    resize_flag.store(1);
    wake();
    errno = saved;
}

void on_tstp(int)
{
    const int saved = errno;
    leave_now();
    struct sigaction dfl {};
    struct sigaction ours {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);  // stops here; SIGCONT takes the terminal back
    sigaction(SIGTSTP, &ours, nullptr);
    // An orphaned process group is not stopped: take the terminal back here
    // (a stop and SIGCONT have done it already).
    if (!active_flag.load())
        enter_now();
    repaint_flag.store(1);
    wake();
    errno = saved;
}

void on_cont(int)
{
    const int saved = errno;
    enter_now();
    repaint_flag.store(1);
    wake();
    errno = saved;
}

void handle(int signo, void (*handler)(int), int flags, int held = 0)
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    if (held != 0)
        sigaddset(&sa.sa_mask, held);
    sa.sa_flags = flags;
    sigaction(signo, &sa, nullptr);
}

}  // namespace

void prepare(std::string_view leave, std::string_view enter, const termios& found, const termios& ours)
{
    copy_bytes(leave, leave_bytes, leave_len);
    copy_bytes(enter, enter_bytes, enter_len);
    found_modes = found;
    our_modes = ours;
}

bool install()
{
    if (wake_read < 0) {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        for (const int fd : fds) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        wake_read = fds[0];
        wake_write = fds[1];
    }
    stack_t stack{};
    stack.ss_sp = crash_stack.data();
    stack.ss_size = crash_stack.size();
    sigaltstack(&stack, nullptr);
    for (const int s : crash_signals) {
        struct sigaction sa {};
        sa.sa_handler = on_crash_signal;
        sigfillset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
        sigaction(s, &sa, nullptr);
    }
    for_each_stop_signal([](int s) { handle(s, on_emergency, SA_RESTART); });
    handle(SIGWINCH, on_winch, SA_RESTART);
    // The stop and continue handlers wait for each other: a continue that
    // cut into the stop between its screen bytes and its modes would leave
    // the user's modes under our screen.
    handle(SIGTSTP, on_tstp, SA_RESTART, SIGCONT);
    handle(SIGCONT, on_cont, SA_RESTART, SIGTSTP);
    return true;
}

void on_crash(CrashHook hook) { crash_hook.store(hook); }

bool ends_with_status(int signo)
{
    return std::find(std::begin(status_signals), std::end(status_signals), signo) != std::end(status_signals);
}

void die_by(int signo)
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signo, &dfl, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signo);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    raise(signo);
    _exit(1);  // a signal whose default is to go on: none that comes here
}

int wake_fd() { return wake_read; }

void drain()
{
    char buf[64];
    while (wake_read >= 0 && ::read(wake_read, buf, sizeof buf) > 0) {
    }
}

void set_owned(bool owned) { owned_flag.store(owned ? 1 : 0); }
void set_active(bool active) { active_flag.store(active ? 1 : 0); }
bool active() { return active_flag.load() != 0; }

void leave_now()
{
    if (active_flag.exchange(0) == 0)
        return;
    write_all(STDOUT_FILENO, leave_bytes, leave_len);
    tcsetattr(STDIN_FILENO, TCSANOW, &found_modes);
}

bool take_resize() { return resize_flag.exchange(0) != 0; }
bool resize_waiting() { return resize_flag.load() != 0; }
bool take_repaint() { return repaint_flag.exchange(0) != 0; }
int emergency() { return emergency_signo.load(); }

void note_lost()
{
    int none = 0;
    emergency_signo.compare_exchange_strong(none, SIGHUP);
}

Hold::Hold()
{
    sigset_t set;
    sigemptyset(&set);
    for_each_stop_signal([&set](int s) { sigaddset(&set, s); });
    sigaddset(&set, SIGWINCH);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    sigprocmask(SIG_BLOCK, &set, &old);
}

Hold::~Hold() { sigprocmask(SIG_SETMASK, &old, nullptr); }

}  // namespace tap::term::sig
