/*
 * Keeps the user's work when a signal ends the program, then tells on standard error which signal
 * came and where the work is. work_loaded prepares the save beforehand; emergency_exit and
 * crash_exit both go through keep_unless_saved, give the terminal back and call tell. The crash
 * path runs inside a signal handler, so its message goes through a ByteSink instead of strings or
 * stdio.
 */
#include "app/emergency.h"

#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "ansifile/workspace.h"
#include "platform/printable.h"
#include "platform/writeall.h"
#include "saving/emergency.h"
#include "saving/saveprompt.h"

namespace tap {

namespace {

// A constexpr table needs no construction at run time, so a signal handler can read it at any
// moment.
constexpr struct {
    int signo;
    const char* name;
} signal_names[] = {
    {SIGHUP, "SIGHUP"},       {SIGTERM, "SIGTERM"},     {SIGQUIT, "SIGQUIT"},     {SIGINT, "SIGINT"},
    {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"},     {SIGVTALRM, "SIGVTALRM"},
    {SIGPROF, "SIGPROF"},     {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"},     {SIGPIPE, "SIGPIPE"},
    {SIGPOLL, "SIGPOLL"},     {SIGPWR, "SIGPWR"},       {SIGSTKFLT, "SIGSTKFLT"}, {SIGSEGV, "SIGSEGV"},
    {SIGABRT, "SIGABRT"},     {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},       {SIGILL, "SIGILL"},
    {SIGSYS, "SIGSYS"},       {SIGTRAP, "SIGTRAP"},
};

// Digits fill the buffer from its end backwards: 15 leaves '1' and '5' in the last two places, and
// just those are sent. The loop runs once even for 0, so 0 prints as "0"; a negative n does too.
void put_number(ByteSink& out, int n)
{
    char digits[12];
    int i = sizeof digits;
    unsigned u = n < 0 ? 0u : static_cast<unsigned>(n);
    do {
        digits[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    out.put(std::string_view(digits + i, sizeof digits - static_cast<size_t>(i)));
}

// "Received SIGTERM; workspace saved to NAME", or "...; workspace not saved:
// REASON", with the name or reason made printable.
void put_message(ByteSink& out, int signo, const EmergencyOutcome& outcome)
{
    out.put("Received ");
    put_signal_name(out, signo);
    out.put(outcome.saved ? "; workspace saved to " : "; workspace not saved: ");
    put_printable(out, outcome.text);
    out.put('\n');
}

void tell(int signo, const EmergencyOutcome& outcome)
{
    ByteSink out([](void*, const char* bytes, size_t n) { write_all(STDERR_FILENO, std::string_view(bytes, n)); },
                 nullptr);
    put_message(out, signo, outcome);
}

// A stop that came during the save at the end of editing let it finish:
// the work is in that file, and a second copy would only confuse.
EmergencyOutcome keep_unless_saved()
{
    const std::string& saved = work_saved_to();
    if (!saved.empty())
        return {true, saved};
    return keep_work();
}

}  // namespace

void put_signal_name(ByteSink& out, int signo)
{
    for (const auto& s : signal_names)
        if (s.signo == signo) {
            out.put(s.name);
            return;
        }
    // The C library may work these two bounds out at run time, so they can't stand in the
    // constexpr table. SIGRTMIN itself comes out as "SIGRTMIN+0".
    if (signo >= SIGRTMIN && signo <= SIGRTMAX) {
        out.put("SIGRTMIN+");
        put_number(out, signo - SIGRTMIN);
        return;
    }
    out.put("signal ");
    put_number(out, signo);
}

std::string signal_name(int signo)
{
    return bytes_of([&](ByteSink& out) { put_signal_name(out, signo); });
}

void work_loaded()
{
    prepare_emergency_save(infname);
    note_work_loaded();
}

void emergency_exit(int signo, const std::function<void()>& restore_terminal)
{
    prepare_emergency_save(infname);  // the environment as it is now
    const EmergencyOutcome outcome = keep_unless_saved();
    if (restore_terminal)
        restore_terminal();
    // tell writes straight to the descriptor, so text still held by stdio goes out first to keep
    // the order.
    std::fflush(stderr);
    tell(signo, outcome);
}

// Relies on what work_loaded prepared, since preparing again or flushing stdio has no place in a
// signal handler. restore_terminal is called unchecked and must not be null.
void crash_exit(int signo, void (*restore_terminal)())
{
    const EmergencyOutcome outcome = keep_unless_saved();
    restore_terminal();
    tell(signo, outcome);
}

}  // namespace tap
