#pragma once
// The presenter and the terminal's key source: the only code that talks to
// the terminal. One terminal per process, on standard input and output.
#include <functional>
#include <string>

#include "platform/host.h"
#include "terminal/palette.h"

namespace tap::term {

// How long a lone Esc waits for the rest of a key sequence.
inline constexpr int escape_delay_ms = 30;

// The colours to show the page in, instead of the best the terminal's
// description and COLORTERM say it has. Before start().
void force_colors(ColorDepth depth);

// Mouse reports stay off whatever the program asks (--no-mouse). Before start().
void forbid_mouse();

// Takes the terminal: the alternate screen, our input modes (no
// signal keys, no flow control, no echo, keys byte by byte) and signal
// handlers that give the terminal back on every way out. Returns the host
// that shows the page and reads keys, or nullptr with the reason in error.
Host* start(std::string& error);

// Gives the terminal back as it was found: primary screen, cursor shown,
// attributes reset, modes restored. Safe to call more than once, and when
// the terminal was never taken. Also runs at exit.
void restore();

// The stop signals (SIGHUP, SIGTERM, SIGQUIT, SIGINT, and the others that
// terminal_signals.h lists; a read error or end of input on the terminal is
// passed on as SIGHUP) are only recorded when they arrive; the waiting key
// read then calls this callback in the program's own flow, with the terminal
// still ours. The callback may call restore() before printing. If it
// returns, or none is set, the terminal is restored and the program exits
// with status 1 (SIGHUP, SIGTERM, SIGQUIT, SIGINT) or dies of the signal (the
// others). Only the first such signal counts: later ones wait for it to be
// served, so nothing cuts a save short.
void on_emergency(std::function<void(int signo)> callback);

// Serves a stop signal that arrived while no key was read (during the last
// save, say) as the key read would: the callback, then the end.
// Returns when there is none.
void serve_emergency();

// What a crash does before the program dies of it: see sig::on_crash.
void on_crash(void (*hook)(int signo, void (*give_back_terminal)()));

}  // namespace tap::term
