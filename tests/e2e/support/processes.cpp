/*
 * Finds, awaits and ends the processes below the calling one by reading /proc. Each query takes a
 * new snapshot, and processes may come and go while it is read, so one that vanishes is treated as
 * ended, not as an error. The waiting functions poll such snapshots until their condition holds or
 * the deadline passes. For end_session() to reach processes whose parent has died, adopt_orphans()
 * has to run beforehand.
 */
#include "tests/e2e/support/processes.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unordered_map>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tap::e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A poll interval for states only /proc can show; bounded by a deadline.
constexpr auto kPollStep = 5ms;

bool read_process(pid_t pid, Process& out) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    try {
        all.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;  // the process ended while its file was read (ESRCH)
    }
    const auto close = all.rfind(')');  // the command name may hold spaces and parentheses
    // A file that could not be opened leaves the text empty and ends up here too.
    if (close == std::string::npos) return false;
    // After the name come state, parent, process group and session, in that order; the group is
    // read only to step over it.
    std::istringstream fields(all.substr(close + 1));
    pid_t pgrp = 0;
    out.pid = pid;
    return static_cast<bool>(fields >> out.state >> out.ppid >> pgrp >> out.session);
}

void read_exe(Process& p) {
    // The link may be unreadable or gone; exe is then left empty.
    std::error_code ignored;
    p.exe = std::filesystem::read_symlink("/proc/" + std::to_string(p.pid) + "/exe", ignored).string();
}

std::vector<Process> all_processes() {
    std::vector<Process> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        Process p;
        if (read_process(static_cast<pid_t>(std::stol(name)), p)) out.push_back(p);
    }
    return out;
}

bool descends(const std::unordered_map<pid_t, pid_t>& parent_of, pid_t pid, pid_t ancestor) {
    // The entries are read at different moments, so reused pids could link into a loop; the depth
    // limit guarantees an end.
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        const auto parent = parent_of.find(pid);
        if (parent == parent_of.end()) return false;
        if (parent->second == ancestor) return true;
        pid = parent->second;
    }
    return false;
}

}  // namespace

// Orphaned descendants are reparented to this process instead of init, so descendants() still
// finds them and waitpid() can reap them.
void adopt_orphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::vector<Process> descendants() {
    const std::vector<Process> all = all_processes();
    std::unordered_map<pid_t, pid_t> parent_of;
    for (const Process& p : all) parent_of[p.pid] = p.ppid;
    std::vector<Process> out;
    for (const Process& p : all)
        if (descends(parent_of, p.pid, getpid())) {
            out.push_back(p);
            // Read only for the processes kept, which saves a link lookup for every other one.
            read_exe(out.back());
        }
    return out;
}

Process process(pid_t pid) {
    Process p;
    // A failed read may have filled some fields already, so the result is reset to a default
    // Process.
    if (read_process(pid, p)) read_exe(p);
    else p = Process{};
    return p;
}

bool end_session(pid_t session, std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        bool left = false;
        // Scanned anew each round, since a process may fork before it is killed and the death of a
        // parent changes who can reap its children.
        for (const Process& p : descendants()) {
            if (p.session != session) continue;
            left = true;
            // A zombie is already dead and only needs reaping, which is possible here for direct
            // children alone. WNOHANG keeps the deadline in force.
            if (p.state != 'Z') kill(p.pid, SIGKILL);
            if (p.ppid == getpid()) waitpid(p.pid, nullptr, WNOHANG);
        }
        // Success needs a scan that finds nobody, so killing the last process takes at least one
        // more round.
        if (!left) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

pid_t wait_child(pid_t pid, std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    // Lists the children of the main thread; the first one is returned, or -1 at the deadline.
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    for (;;) {
        std::ifstream in(path);
        pid_t child = 0;
        if (in >> child) return child;
        if (Clock::now() >= until) return -1;
        std::this_thread::sleep_for(kPollStep);
    }
}

bool wait_ended(pid_t pid, std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        const char state = process(pid).state;
        // A zombie counts as ended, because it stays listed until its parent reaps it.
        if (state == '?' || state == 'Z') return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

}  // namespace tap::e2e
