#pragma once
// What the program does when it must end at once (a stop signal, the
// terminal lost, a crash): keep the work, then say where.
#include <functional>
#include <string>

#include "platform/bytesink.h"

namespace tap {

// "SIGHUP", "SIGSEGV", "SIGRTMIN+2", ... for the signals an emergency
// names; "signal N" for another.
std::string signal_name(int signo);
// The same put into out; async-signal-safe.
void put_signal_name(ByteSink& out, int signo);

// Gets the emergency save ready for the work loaded under infname (the
// places it tries) and takes the work as it is now as the work loaded, so
// that an emergency before any change writes nothing.
void work_loaded();

// Keeps the workspace: when the save at the end of editing has already
// written it, that file; else a new file (the emergency save). Gives the
// terminal back through restore_terminal, and prints on standard error which
// signal arrived and where the work went (or why it could not be kept). The
// caller then ends the program.
void emergency_exit(int signo, const std::function<void()>& restore_terminal);

// The same after a crash, from the signal handler: async-signal-safe,
// allocating nothing.
void crash_exit(int signo, void (*restore_terminal)());

}  // namespace tap
