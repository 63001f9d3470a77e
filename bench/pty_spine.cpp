// What the editor costs through a real terminal: bytes the program writes for
// each kind of frame a user sees (a typed letter, a repaint of a loaded
// artwork, a one-row repaint, a row deleted with colour synch on, the colour
// grid), each beside its goal, and keystroke-to-screen latency, with nano
// typing the same keys in the same run as the yardstick: the two programs
// take turns key by key, so drift on a busy machine falls on both alike.
//
// Latency is the time from writing a key to the pty until the last byte of
// the program's answer: the run waits until the screen shows the key's effect
// and then until nothing more arrives for a quiet window, and takes the time
// of the last byte read.
//
//   pty_spine [--keys=N] [--binary=PATH] [--nano=PATH]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ansi_art.h"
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

// Types letters from the cursor on, one measured key per step, with an
// unmeasured Enter after every kLineLength of them.
class Typist {
public:
    explicit Typist(Session& s) : s_(s), at_(s.cursor()) {}

    void step() {
        if (typed_ > 0 && typed_ % kLineLength == 0) {
            const Cursor next{at_.row + 1, 1};
            s_.key(VTERM_KEY_ENTER);
            s_.wait_for([&] { return s_.cursor() == next; }, "the next line");
            s_.settle(kQuiet);
            at_ = next;
        }
        const std::string letter(1, static_cast<char>('a' + typed_ % 26));
        const Cursor next{at_.row, at_.col + 1};
        const Cost c = measure(
            s_, [&] { s_.type(letter); }, [&] { return s_.cursor() == next && s_.glyph(at_.row, at_.col) == letter; });
        typing.bytes += c.bytes;
        typing.micros.push_back(c.micros);
        at_ = next;
        ++typed_;
    }

    Typing typing;

private:
    Session& s_;
    Cursor at_;
    int typed_ = 0;
};

// Starts the editor on a file (or none) and waits for the editing screen.
Session& start_editing(std::optional<Session>& s, const std::string& binary, const TempDir& dir,
                       const std::string& file = "") {
    s.emplace(Launch{binary, file.empty() ? std::vector<std::string>{} : std::vector<std::string>{file}, dir.path()});
    if (file.empty()) {
        s->wait_for_text(3, 1, "Input file (CR for none)? ");
        s->key(VTERM_KEY_ENTER);
    }
    s->wait_for([&] { return s->shows(25, 73, "0VrLin") && s->cursor() == Cursor{1, 1}; }, "the editing screen");
    s->settle(kQuiet);
    return *s;
}

Session& start_nano(std::optional<Session>& s, const std::string& nano, const TempDir& dir) {
    s.emplace(Launch{nano, {"--ignorercfiles", "scratch.txt"}, dir.path()});
    s->wait_for([&] { return s->row_text(1).find("GNU nano") != std::string::npos; }, "nano's title bar");
    s->settle(100ms);
    return *s;
}

struct Cell {
    std::string glyph;
    int fg, bg;
    bool operator==(const Cell&) const = default;
};

// The screen as it looks (a blank shows no foreground).
std::vector<Cell> snapshot(const Session& s) {
    std::vector<Cell> cells;
    for (int row = 1; row <= Session::kRows; ++row)
        for (int col = 1; col <= Session::kCols; ++col) {
            const std::string glyph = s.glyph(row, col);
            cells.push_back({glyph, glyph == " " ? -1 : s.fg(row, col), s.bg(row, col)});
        }
    return cells;
}

int changed_cells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] == b[i] ? 0 : 1;
    return n;
}

// An artwork of 22 full rows of shade, block and box glyphs in changing
// colours, as the driver benchmarks use.
std::string write_artwork(const TempDir& dir) {
    ArtGenerator gen(7);
    std::string art = ArtGenerator::header();
    for (int row = 0; row < 22; ++row) gen.line(art);
    std::ofstream(dir.path() / "art.ans", std::ios::binary) << art;
    return "art.ans";
}

// The bytes of one frame type, beside its goal.
struct Figure {
    std::string what;
    std::optional<std::size_t> bytes;  // not measured: empty
    std::optional<std::size_t> goal;
    std::string note;
};

// Measures one frame in an editor of its own, started empty or on the
// artwork; a wait that runs out leaves the figure unmeasured.
Figure frame(Figure f, const std::string& binary, bool on_artwork,
             const std::function<void(Session&, Figure&)>& run) {
    TempDir dir;
    std::optional<Session> s;
    Session& ed = start_editing(s, binary, dir, on_artwork ? write_artwork(dir) : "");
    try {
        run(ed, f);
    } catch (const WaitFailed& e) {
        std::fprintf(stderr, "%s not measured:\n%s\n", f.what.c_str(), e.what());
    }
    return f;
}

// F4 after 40 letters typed into row 1: the undo brings back the blank row
// of the snapshot taken when editing began, and only that row.
Figure one_row_repaint(const std::string& binary) {
    return frame({"one-row repaint (F4 undo of 40 letters in row 1)", {}, 12, ""}, binary, false,
                 [](Session& ed, Figure& f) {
                     for (int i = 0; i < 40; ++i) ed.type(std::string(1, static_cast<char>('a' + i % 26)));
                     ed.wait_for([&] { return ed.cursor() == Cursor{1, 41}; }, "40 letters in row 1");
                     ed.settle(kQuiet);
                     f.bytes = measure(ed, [&] { ed.fkey(4); }, [&] { return ed.text(1, 1, 40) == std::string(40, ' '); })
                                   .bytes;
                 });
}

// The loaded artwork painted again whole: a continue signal makes the editor
// forget what the terminal shows and repaint everything.
Figure art_repaint(const std::string& binary) {
    return frame({"art repaint (the loaded artwork, whole)", {}, 4500, ""}, binary, true, [](Session& ed, Figure& f) {
        const std::size_t before = ed.bytes_read();
        kill(ed.pid(), SIGCONT);
        ed.wait_for([&] { return ed.bytes_read() > before; }, "the repaint", 3s);
        ed.settle(50ms);
        f.bytes = ed.bytes_read() - before;
    });
}

// ^K (colour synch on), then ^Y in row 5 of the artwork: rows 6-22 move up
// one with their colours.
Figure synch_delete(const std::string& binary) {
    return frame({"^Y with colour synch on (rows 6-22 move up)", {}, 100, ""}, binary, true,
                 [](Session& ed, Figure& f) {
                     ed.ctrl('k');
                     ed.wait_for([&] { return ed.shows(24, 68, "<synch ON >"); }, "synch on");
                     for (int i = 0; i < 4; ++i) ed.key(VTERM_KEY_DOWN);
                     ed.wait_for([&] { return ed.cursor() == Cursor{5, 1}; }, "row 5");
                     ed.settle(kQuiet);
                     const std::string row6 = ed.row_text(6);
                     f.bytes = measure(ed, [&] { ed.ctrl('y'); }, [&] { return ed.row_text(5) == row6; }).bytes;
                 });
}

// F5 over the artwork: the colour picker's panel with its grid of 128 swatches.
Figure colour_grid(const std::string& binary) {
    return frame({"F5 colour grid over the artwork", {}, 3000, ""}, binary, true, [](Session& ed, Figure& f) {
        f.bytes = measure(ed, [&] { ed.fkey(5); }, [&] { return ed.shows(13, 5, "\u2551  Selection (xx) ?"); }).bytes;
    });
}

// F1 over a line of text, then a key: the saved screen put back.
Figure full_restore(const std::string& binary) {
    return frame({"restore of the saved screen (F1, then a key)", {}, {}, ""}, binary, false,
                 [](Session& ed, Figure& f) {
                     ed.type("A picture worth restoring");
                     ed.wait_for([&] { return ed.cursor() == Cursor{1, 26}; }, "the text in row 1");
                     ed.settle(kQuiet);
                     const std::vector<Cell> editing = snapshot(ed);
                     ed.fkey(1);
                     ed.wait_for([&] { return changed_cells(editing, snapshot(ed)) > 0; }, "the help panel", 3s);
                     ed.settle(50ms);
                     const std::vector<Cell> panel = snapshot(ed);
                     f.bytes = measure(ed, [&] { ed.type(" "); }, [&] { return snapshot(ed) == editing; }).bytes;
                     f.note = "for " + std::to_string(changed_cells(panel, editing)) + " changed cells";
                 });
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

    Typing ours, theirs;
    std::vector<Figure> frames;
    try {
        TempDir our_dir, nano_dir;
        std::optional<Session> ed, na;
        Typist our_keys(start_editing(ed, binary, our_dir));
        Typist nano_keys(start_nano(na, nano, nano_dir));
        for (int k = 0; k < keys; ++k) {  // key by key, in turn
            our_keys.step();
            nano_keys.step();
        }
        ours = our_keys.typing;
        theirs = nano_keys.typing;
        char average[64];
        std::snprintf(average, sizeof average, "%.1f on average; nano %.1f", ours.per_key(), theirs.per_key());
        frames.push_back({"typed letter (overwrite mode)", static_cast<std::size_t>(ours.per_key() + 0.5), 25, average});
        frames.push_back(art_repaint(binary));
        frames.push_back(one_row_repaint(binary));
        frames.push_back(synch_delete(binary));
        frames.push_back(colour_grid(binary));
        frames.push_back(full_restore(binary));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }

    std::printf("pty benchmark: %d typed letters per program, taking turns key by key, overwrite mode, "
                "80x25 xterm-256color, quiet window %lld ms\n",
                keys, static_cast<long long>(kQuiet.count()));
    std::printf("  binary: %s\n\n", binary.c_str());
    std::printf("  %-34s %12s %12s\n", "", "tapestrium", "nano");
    std::printf("  %-34s %12.1f %12.1f\n", "bytes per typed letter", ours.per_key(), theirs.per_key());
    std::printf("  %-34s %12.0f %12.0f\n", "latency median (us)", ours.percentile(0.5), theirs.percentile(0.5));
    std::printf("  %-34s %12.0f %12.0f\n", "latency p99 (us)", ours.percentile(0.99), theirs.percentile(0.99));
    std::printf("  median latency no higher than nano's: %s\n\n",
                verdict(ours.percentile(0.5) <= theirs.percentile(0.5)));

    std::printf("  %-50s %8s %8s\n", "bytes per frame", "bytes", "goal");
    for (const Figure& f : frames) {
        const std::string goal = f.goal ? std::to_string(*f.goal) : "-";
        const std::string bytes = f.bytes ? std::to_string(*f.bytes) : "-";
        const char* met = !f.bytes ? "not measured" : f.goal ? verdict(*f.bytes <= *f.goal) : "";
        std::printf("  %-50s %8s %8s  %s%s%s\n", f.what.c_str(), bytes.c_str(), goal.c_str(), met,
                    f.note.empty() || !*met ? "" : "; ", f.note.c_str());
    }
    return 0;
}
