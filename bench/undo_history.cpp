// Canvas mode's undo history on a 9,999-row artwork: for each kind of change
// (a typed letter, a glyph, a deleted character or word, row commands, a
// paint, a box, lines, a SAUCE field, the iCE switch, and all of them mixed)
// 1,000 steps made through the editing loop (after 200 typed letters), then
// all undone with F4 back to the load and redone with Alt-R. Printed per kind: the time per undo and per redo beside
// a typed letter's (the loop's work for the key, its frame built on the
// page: the key read to the next), the slowest undo and redo against a 60 Hz
// frame, whether undo came back to the load and redo to the end exactly, and
// the peak memory of a fresh process doing it beside one that loads the
// artwork and leaves.
//
//   undo_history [--steps=N]
//   undo_history --child KIND N   (the child: one kind, prints its figures)
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ansi_art.h"
#include "ansifile/canvas.h"
#include "ansifile/sauce.h"
#include "app/edit.h"
#include "app/startup.h"
#include "ioedc/boxchars.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "peak_memory.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace tap::bench {
namespace {

using Clock = std::chrono::steady_clock;
using test::ScriptedHost;

constexpr int kRows = 9999;
const std::string kArt = "/tmp/tap-bench-undo-history.ans";

void make_art()
{
    ArtGenerator gen(kRows);
    std::string bytes = "\x1b[0m";
    for (int i = 0; i < kRows; ++i)
        gen.line(bytes);
    if (std::FILE* f = std::fopen(kArt.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// The keys of one step of a kind, the i-th of its run, with the moves that
// spread the steps over the canvas (moves are no steps).
using Step = std::function<void(ScriptedHost&, int i)>;

struct Kind {
    const char* name;
    Step step;
};

void spread(ScriptedHost& k, int i)
{
    if (i % 7 == 6)
        k.key(KeyName::pgdn);
    k.key(KeyName::down);
    for (int n = i % 5; n > 0; --n)
        k.key(KeyName::right);
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"letter", [](ScriptedHost& k, int i) { k.key(static_cast<char>('a' + i % 26)); if (i % 60 == 59) k.key(KeyName::down); }},
        {"glyph", [](ScriptedHost& k, int i) { k.alt(static_cast<char>('0' + i % 10)); if (i % 60 == 59) k.key(KeyName::down); }},
        {"delete", [](ScriptedHost& k, int i) { spread(k, i); k.key(KeyName::del); }},
        {"word", [](ScriptedHost& k, int i) { spread(k, i); k.ctrl('t'); }},
        {"rows", [](ScriptedHost& k, int i) { spread(k, i); i % 2 ? k.ctrl('n') : k.ctrl('y'); }},
        {"paint", [](ScriptedHost& k, int i) {
             spread(k, i);
             k.fkey(5).type(i % 2 ? "4e" : "1f").fkey(3);
             for (int n = 0; n < 10; ++n) k.key(KeyName::right);
             for (int n = 0; n < 5; ++n) k.key(KeyName::down);
             k.fkey(3);
         }},
        {"box", [](ScriptedHost& k, int i) {
             spread(k, i);
             k.fkey(7);
             for (int n = 0; n < 12; ++n) k.key(KeyName::right);
             for (int n = 0; n < 6; ++n) k.key(KeyName::down);
             k.fkey(7);
         }},
        {"line", [](ScriptedHost& k, int i) { spread(k, i); k.fkey(i % 2 ? 10 : 9); }},
        {"sauce", [](ScriptedHost& k, int i) { k.alt('s').key(static_cast<char>('a' + i % 26)).enter().enter().enter(); }},
        {"ice", [](ScriptedHost& k, int) { k.alt('i'); }},
    };
    return all;
}

// Every kind in turn.
void mixed(ScriptedHost& k, int i)
{
    const auto& all = kinds();
    all[static_cast<size_t>(i) % all.size()].step(k, i / static_cast<int>(all.size()));
}

struct Doc {
    std::vector<char> text, attrs;
    std::string record;
    int rows = 0;
    bool operator==(const Doc&) const = default;
};

Doc copy(const Canvas& c)
{
    Doc d{c.text, c.attrs, {}, c.rows};
    if (c.sauce) {
        d.record.assign(c.sauce->record.begin(), c.sauce->record.end());
        for (const std::string& line : c.sauce->comments)
            d.record += line;
    }
    return d;
}

// One kind's run in this process: its figures on standard output.
int child(const std::string& kind, int steps)
{
    test::clear_page();
    reset_settings();
    reset_pagebufs();
    startup_settings();
    box = &single;
    Canvas c = load_canvas(kArt).doc;
    ScriptedHost keys;
    if (kind == "none") {
        keys.key(KeyName::end);
        int xp = 0, yp = 0;
        editcanvas(c, &xp, &yp);
        std::printf("%ld\n", own_peak_kib());
        return 0;
    }
    Step step = mixed;
    for (const Kind& k : kinds())
        if (kind == k.name)
            step = k.step;
    // A letter's time, read where the letters are the keys.
    std::vector<int> letters;
    for (int i = 0; i < 200; ++i) {
        letters.push_back(static_cast<int>(keys.keys_left()));
        keys.key(static_cast<char>('a' + i % 26));
    }
    keys.key(KeyName::home);
    const int made_from = static_cast<int>(keys.keys_left());
    for (int i = 0; i < steps; ++i)
        step(keys, i);
    // Some keys of a kind may change nothing (Del among blanks): more F4s and
    // Alt-Rs than there can be steps, the extra ones only beep; the times
    // are those of the first steps of each.
    const int made = static_cast<int>(keys.keys_left());
    const int presses = steps + made_from + 100;
    for (int i = 0; i < presses; ++i)
        keys.fkey(4);
    const int undone = static_cast<int>(keys.keys_left());
    for (int i = 0; i < presses; ++i)
        keys.alt('r');
    const int redone = static_cast<int>(keys.keys_left());
    keys.key(KeyName::end);

    std::vector<Clock::time_point> at;
    at.reserve(static_cast<size_t>(redone) + 2);
    Doc loaded, ahead;
    bool back_exact = false, again_exact = false;
    keys.before_read = [&](int n) {
        at.push_back(Clock::now());
        if (n == 0)
            loaded = copy(c);
        else if (n == made)
            ahead = copy(c);
        else if (n == undone)
            back_exact = copy(c) == loaded;
        else if (n == redone)
            again_exact = copy(c) == ahead;
        at.back() = Clock::now();  // the copies are not the keys' time
    };
    int xp = 0, yp = 0;
    editcanvas(c, &xp, &yp);
    // Key n's time: from its read to the next.
    const auto us = [&](int n) { return std::chrono::duration<double, std::micro>(at[static_cast<size_t>(n) + 1] - at[static_cast<size_t>(n)]).count(); };
    double letter = 0;
    for (const int n : letters)
        letter += us(n);
    double undo = 0, redo = 0, undo_max = 0, redo_max = 0;
    for (int n = made; n < made + steps; ++n) {
        undo += us(n);
        undo_max = std::max(undo_max, us(n));
    }
    for (int n = undone; n < undone + steps; ++n) {
        redo += us(n);
        redo_max = std::max(redo_max, us(n));
    }
    std::printf("%ld %.1f %.1f %.1f %.1f %.1f %d %d\n", own_peak_kib(), letter / letters.size(), undo / steps,
                redo / steps, undo_max, redo_max, back_exact ? 1 : 0, again_exact ? 1 : 0);
    return 0;
}

// The child's standard output, run again with args.
std::string run_child(std::vector<std::string> args)
{
    std::array<char, 4096> self{};
    if (readlink("/proc/self/exe", self.data(), self.size() - 1) < 0)
        return "";
    std::string cmd = self.data();
    for (const std::string& a : args)
        cmd += " " + a;
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p) != nullptr)
            out += buf;
        pclose(p);
    }
    return out;
}

}  // namespace
}  // namespace tap::bench

int main(int argc, char** argv)
{
    using namespace tap::bench;
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argv[2], std::atoi(argv[3]));
    int steps = 1000;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--steps=", 8) == 0)
            steps = std::atoi(argv[i] + 8);
    make_art();
    const long base = std::strtol(run_child({"--child", "none", "0"}).c_str(), nullptr, 10);
    std::printf("Undo history on a %d-row artwork: %d steps of each kind through the editing loop, then undone\n"
                "(F4) and redone (Alt-R). Per key, microseconds from its read to the next (the frame built on\n"
                "the page); a 60 Hz frame is 16667 us. Peak RSS of a fresh process; loaded and left: %ld KiB.\n\n",
                kRows, steps, base);
    std::printf("%-8s %10s %10s %10s %12s %12s %8s %12s %12s\n", "kind", "letter_us", "undo_us", "redo_us",
                "undo_max_us", "redo_max_us", "exact", "peak_KiB", "over_KiB");
    std::vector<std::string> names;
    for (const auto& k : kinds())
        names.emplace_back(k.name);
    names.emplace_back("mixed");
    for (const std::string& name : names) {
        long peak = 0;
        double letter = 0, undo = 0, redo = 0, undo_max = 0, redo_max = 0;
        int back = 0, again = 0;
        const std::string out = run_child({"--child", name, std::to_string(steps)});
        if (std::sscanf(out.c_str(), "%ld %lf %lf %lf %lf %lf %d %d", &peak, &letter, &undo, &redo, &undo_max,
                        &redo_max, &back, &again) != 8) {
            std::printf("%-8s failed: %s\n", name.c_str(), out.c_str());
            continue;
        }
        std::printf("%-8s %10.1f %10.1f %10.1f %12.1f %12.1f %8s %12ld %12ld\n", name.c_str(), letter, undo, redo,
                    undo_max, redo_max, back && again ? "yes" : "NO", peak, peak - base);
    }
    std::remove(kArt.c_str());
    return 0;
}
