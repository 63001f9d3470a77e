#pragma once
// What the program does when it must end at once (SIGHUP, SIGTERM, SIGQUIT,
// SIGINT from outside, or the terminal lost): keep the work, then say where.
#include <functional>

namespace tap {

// Saves the workspace to a new file, gives the terminal back through
// restore_terminal, and prints on standard error where the work went (or why
// it could not be kept). The caller then ends the program.
void emergency_exit(int signo, const std::function<void()>& restore_terminal);

}  // namespace tap
