// What the editor costs through a real terminal: bytes the program writes per
// typed character, per one-row repaint and per restore of a saved screen, and
// keystroke-to-screen latency, with nano typing the same keys in the same run
// as the yardstick.
//
// Latency is the time from writing a key to the pty until the last byte of
// the program's answer: the run waits until the screen shows the key's effect
// and then until nothing more arrives for a quiet window, and takes the time
// of the last byte read.
//
//   pty_spine [--keys=N] [--binary=PATH] [--nano=PATH]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::bench {
namespace {

using namespace tap::e2e;
using Clock = std::chrono::steady_clock;

constexpr auto kQuiet = 10ms;
constexpr int kLineLength = 70;  // Enter after this many letters keeps nano from scrolling sideways

struct Cost {
    std::size_t bytes;
    double micros;
};

// Sends one key, waits until `done` holds and then for the output to go quiet.
Cost measure(Session& s, const std::function<void()>& send, const std::function<bool()>& done) {
    const std::size_t before = s.bytes_read();
    const auto sent = Clock::now();
    send();
    s.wait_for(done, "the answer to a key", 5s);
    s.settle(kQuiet);
    const auto last = std::max(s.last_byte(), sent);
    return {s.bytes_read() - before, std::chrono::duration<double, std::micro>(last - sent).count()};
}

struct Typing {
    std::size_t bytes = 0;
    std::vector<double> micros;

    double per_key() const { return micros.empty() ? 0 : static_cast<double>(bytes) / micros.size(); }
    double percentile(double p) const {
        std::vector<double> sorted = micros;
        std::sort(sorted.begin(), sorted.end());
        const auto i = static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5);
        return sorted[i];
    }
};

// Types `keys` letters from the cursor on, each one measured, with an
// unmeasured Enter after every kLineLength of them.
Typing type_letters(Session& s, int keys) {
    Typing t;
    Cursor at = s.cursor();
    for (int typed = 0; typed < keys; ++typed) {
        if (typed > 0 && typed % kLineLength == 0) {
            const Cursor next{at.row + 1, 1};
            s.key(VTERM_KEY_ENTER);
            s.wait_for([&] { return s.cursor() == next; }, "the next line");
            s.settle(kQuiet);
            at = next;
        }
        const std::string letter(1, static_cast<char>('a' + typed % 26));
        const Cursor next{at.row, at.col + 1};
        const Cost c = measure(
            s, [&] { s.type(letter); }, [&] { return s.cursor() == next && s.glyph(at.row, at.col) == letter; });
        t.bytes += c.bytes;
        t.micros.push_back(c.micros);
        at = next;
    }
    return t;
}

Session& start_editing(std::optional<Session>& s, const std::string& binary, const TempDir& dir) {
    s.emplace(Launch{binary, {}, dir.path()});
    s->wait_for_text(3, 1, "Input file (CR for none)? ");
    s->key(VTERM_KEY_ENTER);
    s->wait_for([&] { return s->shows(25, 73, "0VrLin") && s->cursor() == Cursor{1, 1}; }, "the editing screen");
    s->settle(kQuiet);
    return *s;
}

struct Cell {
    std::string glyph;
    int fg, bg;
    bool operator==(const Cell&) const = default;
};

std::vector<Cell> snapshot(const Session& s) {
    std::vector<Cell> cells;
    for (int row = 1; row <= Session::kRows; ++row)
        for (int col = 1; col <= Session::kCols; ++col) cells.push_back({s.glyph(row, col), s.fg(row, col), s.bg(row, col)});
    return cells;
}

int changed_cells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] == b[i] ? 0 : 1;
    return n;
}

// A generous honest price for writing one whole row from scratch: a cursor
// placement, one colour change (256-colour form, both colours), each cell's
// glyph in UTF-8, and the cursor placed back.
std::size_t row_budget(const Session& s, int row) {
    std::size_t bytes = std::string_view("\x1b[24;80H").size() * 2 + std::string_view("\x1b[0;38;5;231;48;5;16m").size();
    for (int col = 1; col <= Session::kCols; ++col) bytes += s.glyph(row, col).size();
    return bytes;
}

struct Figures {
    Typing ours, nano;
    std::optional<Cost> one_row;
    std::size_t one_row_budget = 0;
    std::optional<Cost> restore;
    int restore_cells = 0;
};

void one_row_repaint(const std::string& binary, Figures& f) {
    TempDir dir;
    std::optional<Session> s;
    Session& ed = start_editing(s, binary, dir);
    // Type 40 letters into row 1, then undo: the repaint brings back the
    // blank row of the snapshot taken when editing began, and only that row.
    for (int i = 0; i < 40; ++i) ed.type(std::string(1, static_cast<char>('a' + i % 26)));
    ed.wait_for([&] { return ed.cursor() == Cursor{1, 41}; }, "40 letters in row 1");
    ed.settle(kQuiet);
    const std::vector<Cell> before = snapshot(ed);
    try {
        const Cost c = measure(ed, [&] { ed.fkey(4); },
                               [&] { return ed.text(1, 1, 40) == std::string(40, ' '); });
        const std::vector<Cell> after = snapshot(ed);
        f.one_row = c;
        f.one_row_budget = row_budget(ed, 1);
        if (changed_cells(before, after) > 40 + 3)  // the row and the column number
            std::fprintf(stderr, "note: the undo changed %d cells\n", changed_cells(before, after));
    } catch (const WaitFailed& e) {
        std::fprintf(stderr, "one-row repaint not measured (F4 did not restore row 1):\n%s\n", e.what());
    }
}

void full_restore(const std::string& binary, Figures& f) {
    TempDir dir;
    std::optional<Session> s;
    Session& ed = start_editing(s, binary, dir);
    ed.type("A picture worth restoring");
    ed.wait_for([&] { return ed.cursor() == Cursor{1, 26}; }, "the text in row 1");
    ed.settle(kQuiet);
    const std::vector<Cell> editing = snapshot(ed);
    ed.fkey(1);
    try {
        ed.wait_for([&] { return changed_cells(editing, snapshot(ed)) > 0; }, "the help panel", 3s);
        ed.settle(50ms);
        const std::vector<Cell> panel = snapshot(ed);
        const Cost c = measure(ed, [&] { ed.type(" "); }, [&] { return snapshot(ed) == editing; });
        f.restore = c;
        f.restore_cells = changed_cells(panel, editing);
    } catch (const WaitFailed& e) {
        std::fprintf(stderr, "full restore not measured (F1 then a key):\n%s\n", e.what());
    }
}

Typing nano_typing(const std::string& nano, int keys) {
    TempDir dir;
    Session s(Launch{nano, {"--ignorercfiles", "scratch.txt"}, dir.path()});
    s.wait_for([&] { return s.row_text(1).find("GNU nano") != std::string::npos; }, "nano's title bar");
    s.settle(100ms);
    return type_letters(s, keys);
}

Typing our_typing(const std::string& binary, int keys) {
    TempDir dir;
    std::optional<Session> s;
    return type_letters(start_editing(s, binary, dir), keys);
}

const char* verdict(bool ok) { return ok ? "met" : "MISSED"; }

}  // namespace
}  // namespace tap::bench

int main(int argc, char** argv) {
    using namespace tap::bench;
    int keys = 1000;
    std::string binary = TAP_BINARY;
    std::string nano = "/usr/bin/nano";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--keys=")) keys = std::atoi(argv[i] + 7);
        else if (arg.starts_with("--binary=")) binary = std::string(arg.substr(9));
        else if (arg.starts_with("--nano=")) nano = std::string(arg.substr(7));
        else {
            std::fprintf(stderr, "usage: %s [--keys=N] [--binary=PATH] [--nano=PATH]\n", argv[0]);
            return 2;
        }
    }
    keys = std::max(keys, 1);

    Figures f;
    try {
        f.ours = our_typing(binary, keys);
        f.nano = nano_typing(nano, keys);
        one_row_repaint(binary, f);
        full_restore(binary, f);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }

    std::printf("pty benchmark: %d typed letters per program, overwrite mode, 80x25 xterm-256color, quiet window %lld ms\n",
                keys, static_cast<long long>(kQuiet.count()));
    std::printf("  binary: %s\n\n", binary.c_str());
    std::printf("  %-34s %12s %12s\n", "", "tapestrium", "nano");
    std::printf("  %-34s %12.1f %12.1f\n", "bytes per typed letter", f.ours.per_key(), f.nano.per_key());
    std::printf("  %-34s %12.0f %12.0f\n", "latency median (us)", f.ours.percentile(0.5), f.nano.percentile(0.5));
    std::printf("  %-34s %12.0f %12.0f\n", "latency p99 (us)", f.ours.percentile(0.99), f.nano.percentile(0.99));
    std::printf("\n");
    if (f.one_row)
        std::printf("  one-row repaint (F4 undo of 40 letters typed in row 1): %zu bytes; writing the row whole takes %zu\n",
                    f.one_row->bytes, f.one_row_budget);
    else
        std::printf("  one-row repaint: not measured\n");
    if (f.restore)
        std::printf("  full restore of the saved screen (F1, then a key): %zu bytes for %d changed cells\n",
                    f.restore->bytes, f.restore_cells);
    else
        std::printf("  full restore: not measured\n");
    std::printf("\n  targets: at most 32 bytes per typed letter: %s; one-row repaint within the row's price: %s; "
                "median latency no higher than nano's: %s\n",
                verdict(f.ours.per_key() <= 32), f.one_row ? verdict(f.one_row->bytes <= f.one_row_budget) : "n/a",
                verdict(f.ours.percentile(0.5) <= f.nano.percentile(0.5)));
    return 0;
}
