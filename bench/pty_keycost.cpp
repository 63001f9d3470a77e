// The CPU one typed key costs the program through a pty: on-CPU time from
// /proc/PID/schedstat (its first field, nanoseconds run) over a few hundred
// letters, each waited for until the screen shows it. The floor is a program
// that only echoes, `sh -c 'stty raw -echo; exec cat'`, on the same pty: one
// read and one write per key. The programs take turns block by block in one
// run, so a busy machine weighs on all alike.
//
// --old=PATH measures an earlier build beside this one, in the same turns;
// --cursor-keys measures Right and Left in turn instead of letters (each a
// sequence for the key decoder rather than one byte). --instructions counts
// instead the user-space instructions per key under valgrind's callgrind (a
// run of 50 keys taken from a run of 50 + N): slow, but the same on a busy
// machine as on an idle one, so two builds' figures compare to the key.
//
//   pty_keycost [--keys=N] [--rounds=R] [--binary=PATH] [--old=PATH] [--cursor-keys]
//               [--instructions]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::bench {
namespace {

using namespace tap::e2e;

long long cpu_ns(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long run = 0;
    in >> run;
    return run;
}

struct Program {
    std::string name;
    std::function<void(std::optional<Session>&, const TempDir&)> start;
    std::vector<double> per_key;  // microseconds, one figure per round
};

// Types `keys` letters, Enter after every 60 so nothing scrolls or wraps;
// each waits until the screen shows it. The CPU the program used over them.
double type_letters(Session& s, int keys)
{
    const Cursor home = s.cursor();
    const long long before = cpu_ns(s.pid());
    for (int i = 0; i < keys; ++i) {
        if (i > 0 && i % 60 == 0) {
            s.key(VTERM_KEY_ENTER);
            s.wait_for([&] { return s.cursor().col == home.col; }, "the next line");
        }
        const std::string letter(1, static_cast<char>('a' + i % 26));
        const Cursor next{s.cursor().row, s.cursor().col + 1};
        const Cursor where = s.cursor();
        s.type(letter);
        s.wait_for([&] { return s.cursor() == next && s.glyph(where.row, where.col) == letter; }, "the letter");
    }
    s.settle(20ms);
    return static_cast<double>(cpu_ns(s.pid()) - before) / 1000.0 / keys;
}

// Presses Right and Left in turn, each waited for until the cursor moves.
// The CPU the program used over them.
double move_cursor(Session& s, int keys)
{
    const Cursor home = s.cursor();
    const long long before = cpu_ns(s.pid());
    for (int i = 0; i < keys; ++i) {
        const bool right = i % 2 == 0;
        s.key(right ? VTERM_KEY_RIGHT : VTERM_KEY_LEFT);
        const Cursor next{home.row, right ? home.col + 1 : home.col};
        s.wait_for([&] { return s.cursor() == next; }, "the cursor");
    }
    s.settle(20ms);
    return static_cast<double>(cpu_ns(s.pid()) - before) / 1000.0 / keys;
}

// A program on PATH, as a path the harness can start.
std::string on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::filesystem::path p = std::filesystem::path(dirs.substr(at, end - at)) / name;
        if (::access(p.c_str(), X_OK) == 0)
            return p.string();
        at = end + 1;
    }
    std::fprintf(stderr, "pty_keycost: %s is not installed (--instructions needs it)\n", name.c_str());
    std::exit(1);
}

// The instructions a build runs in user space over `keys` keys and its start
// and end, counted by callgrind: it starts, takes the keys, and leaves by End
// and Enter with the name it offers (Y to any question).
long long instructions(const std::string& binary, const std::vector<std::string>& args, int keys, bool cursor_keys)
{
    TempDir dir;
    const std::string counts = (dir.path() / "callgrind.out").string();
    std::vector<std::string> argv = {"--tool=callgrind", "--callgrind-out-file=" + counts, binary};
    argv.insert(argv.end(), args.begin(), args.end());
    {
        Session s(Launch{on_path("valgrind"), argv, dir.path()});
        s.wait_for([&] { return s.row_text(24).find("Row:") != std::string::npos && s.cursor() == Cursor{1, 1}; },
                   "the editing screen", 60s);
        s.settle(200ms);
        if (cursor_keys)
            move_cursor(s, keys);
        else
            type_letters(s, keys);
        s.key(VTERM_KEY_END);
        s.wait_for([&] { return s.row_text(25).find("Output file") != std::string::npos; }, "the name prompt", 30s);
        s.key(VTERM_KEY_ENTER);
        for (int i = 0; i < 20 && !s.ended(); ++i) {
            s.settle(100ms);
            if (s.row_text(25).find("(Y/N)") != std::string::npos)
                s.type("Y");
        }
        s.wait_exit(60s);
    }
    std::ifstream in(counts);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
            return std::stoll(line.substr(line.find(' ') + 1));
    }
    std::fprintf(stderr, "pty_keycost: no instruction count in %s\n", counts.c_str());
    std::exit(1);
}

int count_instructions(const std::string& binary, const std::string& old_binary, int keys, bool cursor_keys)
{
    constexpr int few = 50;
    const struct {
        const char* name;
        std::vector<std::string> args;
    } modes[] = {{"default mode", {"new.ans"}}, {"--canvas", {"--canvas", "new.ans"}}};
    std::printf("User-space instructions per %s (callgrind; %d keys less %d)\n",
                cursor_keys ? "cursor key (Right, Left)" : "typed key", few + keys, few);
    for (const auto& m : modes) {
        const auto per_key = [&](const std::string& b) {
            const long long base = instructions(b, m.args, few, cursor_keys);
            return static_cast<double>(instructions(b, m.args, few + keys, cursor_keys) - base) / keys;
        };
        const double now = per_key(binary);
        std::printf("  tapestrium %-16s %9.0f", m.name, now);
        if (!old_binary.empty()) {
            const double before = per_key(old_binary);
            std::printf("   earlier build %9.0f   %+.1f %%", before, (now / before - 1) * 100);
        }
        std::printf("\n");
    }
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int run(int argc, char** argv)
{
    std::string binary = TAP_BINARY;
    std::string old_binary;
    bool cursor_keys = false, count = false;
    int keys = 300, rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--keys=", 0) == 0) keys = std::stoi(a.substr(7));
        else if (a.rfind("--rounds=", 0) == 0) rounds = std::stoi(a.substr(9));
        else if (a.rfind("--binary=", 0) == 0) binary = a.substr(9);
        else if (a.rfind("--old=", 0) == 0) old_binary = a.substr(6);
        else if (a == "--cursor-keys") cursor_keys = true;
        else if (a == "--instructions") count = true;
    }
    if (count)
        return count_instructions(binary, old_binary, keys, cursor_keys);
    auto editor = [](const std::string& binary, std::vector<std::string> args) {
        return [binary, args](std::optional<Session>& s, const TempDir& dir) {
            s.emplace(Launch{binary, args, dir.path()});
            s->wait_for([&] { return s->row_text(24).find("Row:") != std::string::npos && s->cursor() == Cursor{1, 1}; },
                        "the editing screen");
            s->settle(50ms);
        };
    };
    std::vector<Program> programs = {
        {"raw cat (the floor)",
         [](std::optional<Session>& s, const TempDir& dir) {
             s.emplace(Launch{"/bin/sh", {"-c", "stty raw -echo; exec cat"}, dir.path()});
             s->settle(100ms);
         },
         {}},
        {"tapestrium, default mode", editor(binary, {"new.ans"}), {}},
        {"tapestrium --canvas", editor(binary, {"--canvas", "new.ans"}), {}},
    };
    if (!old_binary.empty()) {
        programs.push_back({"earlier build, default mode", editor(old_binary, {"new.ans"}), {}});
        programs.push_back({"earlier build --canvas", editor(old_binary, {"--canvas", "new.ans"}), {}});
    }
    for (int r = 0; r < rounds; ++r)
        for (Program& p : programs) {
            TempDir dir;
            std::optional<Session> s;
            p.start(s, dir);
            // cat's echo of a cursor key moves the cursor too.
            p.per_key.push_back(cursor_keys ? move_cursor(*s, keys) : type_letters(*s, keys));
        }
    const double floor = median(programs[0].per_key);
    std::printf("CPU per %s through a pty (%d keys x %d rounds, median of rounds; /proc/PID/schedstat)\n",
                cursor_keys ? "cursor key (Right, Left)" : "typed key", keys, rounds);
    for (const Program& p : programs) {
        const double m = median(p.per_key);
        std::printf("  %-28s %7.1f us", p.name.c_str(), m);
        if (&p != &programs[0])
            std::printf("   %.2fx the floor (goal: at most 1.5x)", m / floor);
        std::printf("\n");
    }
    return 0;
}

}  // namespace
}  // namespace tap::bench

int main(int argc, char** argv) { return tap::bench::run(argc, argv); }
