// What canvas mode costs through a real terminal: bytes the program writes
// per one-row scroll of the view (Down at the view's bottom edge, Up at its
// top), per page (PgDn) and per typed letter, on a 200-row artwork whose rows
// all differ, next to the default mode's typed letter.
//
//   pty_canvas [--keys=N] [--binary=PATH]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::bench {
namespace {

using namespace tap::e2e;

constexpr auto kQuiet = 10ms;
// The canvas wait below spells this number out as "of 200", so the two change together. Three
// digits at most keep each row label eight characters long.
constexpr int kArtRows = 200;

// The label makes each row recognisable on screen, and the filler moves on seven letters per row,
// so neighbouring rows differ in every filler cell. Row 1 continues with 'p' after its label: (7 +
// 8) % 26 = 15.
std::string art_row(int r)
{
    std::array<char, 16> head{};
    std::snprintf(head.data(), head.size(), "Row %03d ", r);
    std::string t = head.data();
    while (t.size() < 79)
        t.push_back(static_cast<char>('a' + (r * 7 + t.size()) % 26));
    return t;
}

// Rows in colours of their own, as art has: a colour change every 10 cells.
std::string art()
{
    std::string out;
    for (int r = 1; r <= kArtRows; ++r) {
        const std::string t = art_row(r);
        // Neighbouring pieces, and the same piece in neighbouring rows, differ in colour: row 1
        // runs 32 to 37, then 31 and 32. The last piece has nine characters.
        for (size_t at = 0; at < t.size(); at += 10)
            out += "\x1b[" + std::to_string(31 + (r + at / 10) % 7) + "m" + t.substr(at, 10);
        out += "\x1b[0m\r\n";
    }
    return out;
}

struct Tally {
    std::size_t bytes = 0;
    int keys = 0;
    double per_key() const { return keys == 0 ? 0 : static_cast<double>(bytes) / keys; }
};

// Charges to one key everything the program writes from the send until the screen satisfies done
// and output settles. The caller settles first, or late output from earlier keys would count here.
// A failed wait throws before the tally changes.
void measure(Session& s, Tally& t, const std::function<void()>& send, const std::function<bool()>& done)
{
    const std::size_t before = s.bytes_read();
    send();
    s.wait_for(done, "the answer to a key", 5s);
    s.settle(kQuiet);
    t.bytes += s.bytes_read() - before;
    ++t.keys;
}

std::string row_label(int r) { return art_row(r).substr(0, 8); }

// Letters typed into row 1 from its start, one measured key each.
void type_letters(Session& s, int keys, Tally& t)
{
    // Letter i lands in column i + 1 and leaves the cursor in i + 2, so 78 letters end with the
    // cursor in column 79, within the art's width. The capitals differ from what row 1 held there,
    // so an old glyph can't pass for the answer.
    for (int i = 0; i < std::min(keys, 78); ++i) {
        const std::string letter(1, static_cast<char>('A' + i % 26));
        measure(s, t, [&] { s.type(letter); },
                [&] { return s.cursor() == Cursor{1, i + 2} && s.glyph(1, i + 1) == letter; });
    }
}

struct Figures {
    Tally down, up, page, letter_canvas, letter_default;
};

void canvas_figures(const std::string& binary, int keys, Figures& f)
{
    // Declared before the session, so the directory outlives it. The temporary stream closes the
    // file before the program starts.
    TempDir dir;
    std::ofstream(dir.path() / "tall.ans", std::ios::binary) << art();
    Session s(Launch{binary, {"--canvas", "tall.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(1, 1, row_label(1)) && s.shows(24, 43, "of 200"); }, "the canvas");
    // From row 1, 21 steps reach the bottom of the 22-row view without scrolling; they go
    // untallied.
    for (int i = 0; i < 21; ++i)
        s.key(VTERM_KEY_DOWN);
    s.wait_for([&] { return s.cursor() == Cursor{22, 1}; }, "the view's last row");
    s.settle(kQuiet);
    // After 178 scrolls row 200 is at the bottom and another Down could not bring up the row
    // awaited.
    const int scrolls = std::min(keys, kArtRows - 22);
    for (int i = 1; i <= scrolls; ++i)
        measure(s, f.down, [&] { s.key(VTERM_KEY_DOWN); },
                [&] { return s.shows(22, 1, row_label(22 + i)) && s.shows(1, 1, row_label(1 + i)); });
    for (int i = 0; i < 21; ++i)
        s.key(VTERM_KEY_UP);
    s.wait_for([&] { return s.cursor() == Cursor{1, 1}; }, "the view's first row");
    s.settle(kQuiet);
    // Retraces the scrolls: after 100 of them row 101 is on top, and the first Up must show row
    // 100.
    for (int i = 1; i <= scrolls; ++i)
        measure(s, f.up, [&] { s.key(VTERM_KEY_UP); },
                [&] { return s.shows(1, 1, row_label(1 + scrolls - i)); });
    s.key(VTERM_KEY_HOME);
    s.wait_for([&] { return s.shows(1, 1, row_label(1)); }, "the top");
    s.settle(kQuiet);
    // Seven pages end with row 155 on top, short of the last possible top row, 179, so each is a
    // full 22-row move.
    for (int i = 1; i <= 7; ++i)
        measure(s, f.page, [&] { s.key(VTERM_KEY_PAGEDOWN); },
                [&] { return s.shows(1, 1, row_label(std::min(1 + 22 * i, kArtRows - 21))); });
    s.key(VTERM_KEY_HOME);
    s.wait_for([&] { return s.shows(1, 1, row_label(1)) && s.cursor() == Cursor{1, 1}; }, "the top");
    s.settle(kQuiet);
    // Typing comes last because it overwrites the row 1 label that the earlier waits look for.
    type_letters(s, keys, f.letter_canvas);
}

// Uses a fresh copy of the same art and the same letters, so the figure compares directly with
// canvas mode's.
void default_letters(const std::string& binary, int keys, Figures& f)
{
    TempDir dir;
    std::ofstream(dir.path() / "tall.ans", std::ios::binary) << art();
    Session s(Launch{binary, {"tall.ans"}, dir.path()});
    s.wait_for([&] { return s.shows(25, 73, "0VrLin") && s.cursor() == Cursor{1, 1}; }, "the editing screen");
    s.settle(kQuiet);
    type_letters(s, keys, f.letter_default);
}

}  // namespace
}  // namespace tap::bench

int main(int argc, char** argv)
{
    using namespace tap::bench;
    int keys = 100;
    std::string binary = TAP_BINARY;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Text that is no number gives 0, which is raised to one key.
        if (arg.starts_with("--keys="))
            keys = std::max(1, std::atoi(argv[i] + 7));
        else if (arg.starts_with("--binary="))
            binary = std::string(arg.substr(9));
        else {
            std::fprintf(stderr, "usage: %s [--keys=N] [--binary=PATH]\n", argv[0]);
            return 2;
        }
    }
    Figures f;
    try {
        canvas_figures(binary, keys, f);
        default_letters(binary, keys, f);
    } catch (const tap::e2e::WaitFailed& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The counts printed are the keys really measured: --keys=500 still gives 178 scrolls each
    // way, 7 pages and 78 letters.
    std::printf("canvas mode, %d-row art in colour, through a pty (xterm-256color):\n", kArtRows);
    std::printf("  one-row scroll down   %7.1f bytes  (%d scrolls)\n", f.down.per_key(), f.down.keys);
    std::printf("  one-row scroll up     %7.1f bytes  (%d scrolls)\n", f.up.per_key(), f.up.keys);
    std::printf("  PgDn (22 rows)        %7.1f bytes  (%d pages)\n", f.page.per_key(), f.page.keys);
    std::printf("  typed letter          %7.1f bytes  (%d letters)\n", f.letter_canvas.per_key(), f.letter_canvas.keys);
    std::printf("default mode, same file:\n");
    std::printf("  typed letter          %7.1f bytes  (%d letters)\n", f.letter_default.per_key(),
                f.letter_default.keys);
    return 0;
}
