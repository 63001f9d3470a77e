#pragma once
// The processes an end-to-end test has started, read from /proc: every
// program runs in a session of its own, and this process adopts whatever a
// shell in such a session leaves behind (a child subreaper), so nothing it
// started can get away from it.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tap::e2e {

struct Process {
    pid_t pid = 0;
    pid_t ppid = 0;
    pid_t session = 0;
    char state = '?';  // R, S, T (stopped), Z (ended, not yet reaped), ...
    std::string exe;   // the program file, when readable
};

// Makes this process the reaper of its orphaned descendants. Idempotent.
void adopt_orphans();

// This process's descendants, ended (zombie) ones included.
std::vector<Process> descendants();

// The process, or state '?' when there is none.
Process process(pid_t pid);

// Kills every descendant in the session (all its process groups, so a job
// an interactive shell put in a group of its own goes too) and reaps those
// that are this process's children, until none is left or deadline passes.
// Returns false when some are still there then.
bool end_session(pid_t session, std::chrono::milliseconds deadline);

// A child of pid (the first one /proc lists), waited for until deadline;
// -1 if none comes.
pid_t wait_child(pid_t pid, std::chrono::milliseconds deadline);

// Waits until pid has ended (gone, or a zombie); false at the deadline.
bool wait_ended(pid_t pid, std::chrono::milliseconds deadline);

}  // namespace tap::e2e
