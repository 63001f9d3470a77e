#pragma once
// What the program does when it must end at once (SIGHUP, SIGTERM, SIGQUIT,
// SIGINT from outside, or the terminal lost): keep the work, then say where.
#include <functional>
#include <string>

#include "ansifile/canvas.h"

namespace tap {

// "SIGHUP", "SIGTERM", ... for the stop signals; "signal N" for another.
std::string signal_name(int signo);

// Keeps the workspace: when the save at the end of editing has already
// written it, that file; else a new file (the emergency save). Gives the
// terminal back through restore_terminal, and prints on standard error which
// signal arrived and where the work went (or why it could not be kept). The
// caller then ends the program.
void emergency_exit(int signo, const std::function<void()>& restore_terminal);

// Canvas mode: the canvas that an emergency saves (as a canvas file) instead
// of the workspace; nullptr for the workspace again.
void emergency_canvas(const Canvas* c);

}  // namespace tap
