// The CPU one typed key costs the program through a pty: on-CPU time from
// /proc/PID/schedstat (its first field, nanoseconds run) over a few hundred
// letters, each waited for until the screen shows it. The floor is a program
// that only echoes, `sh -c 'stty raw -echo; exec cat'`, on the same pty: one
// read and one write per key. The programs take turns block by block in one
// run, so a busy machine weighs on all alike.
//
//   pty_keycost [--keys=N] [--rounds=R] [--binary=PATH]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    Cursor at = s.cursor();
    const Cursor home = at;
    const long long before = cpu_ns(s.pid());
    for (int i = 0; i < keys; ++i) {
        if (i > 0 && i % 60 == 0) {
            s.key(VTERM_KEY_ENTER);
            at = {at.row + 1 > home.row + 10 ? home.row : at.row + 1, home.col};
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int run(int argc, char** argv)
{
    std::string binary = TAP_BINARY;
    int keys = 300, rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--keys=", 0) == 0) keys = std::stoi(a.substr(7));
        else if (a.rfind("--rounds=", 0) == 0) rounds = std::stoi(a.substr(9));
        else if (a.rfind("--binary=", 0) == 0) binary = a.substr(9);
    }
    auto editor = [&](std::vector<std::string> args) {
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
        {"tapestrium, default mode", editor({"new.ans"}), {}},
        {"tapestrium --canvas", editor({"--canvas", "new.ans"}), {}},
    };
    for (int r = 0; r < rounds; ++r)
        for (Program& p : programs) {
            TempDir dir;
            std::optional<Session> s;
            p.start(s, dir);
            p.per_key.push_back(type_letters(*s, keys));
        }
    const double floor = median(programs[0].per_key);
    std::printf("CPU per typed key through a pty (%d letters x %d rounds, median of rounds; /proc/PID/schedstat)\n",
                keys, rounds);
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
