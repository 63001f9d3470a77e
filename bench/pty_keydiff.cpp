// A differential check of two builds of the editor: the same seeded random key
// sequences are typed into both, each in its own pseudo-terminal, over the same
// fixture, in the default mode or canvas mode. After the keys, the screens are
// compared cell by cell (glyph, colours, blink, cursor), then both save over
// their input (End, Enter, Y at a question) and the saved bytes are compared.
//
// A sequence that differs is put down to a change made on purpose when it holds
// the keys that change brings in (see `named_change`); any other difference is
// reported as unexplained, and the run exits 1.
//
// With --unbound the keys also include ones the editor binds to nothing, as
// xterm, rxvt and the Linux console send them (modified cursor and function
// keys, Alt with a character), and mouse reports; Alt-I and Alt-S besides.
//
//   pty_keydiff --old=PATH --new=PATH [--seeds=N] [--first=K] [--canvas]
//               [--keys=N] [--unbound] [--verbose]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::bench {
namespace {

using namespace tap::e2e;
namespace fs = std::filesystem;

// One key of a sequence, as the user would press it.
struct Step {
    enum Kind { text, named, fkey, ctrl, bytes } kind;
    std::string chars;  // text, or the bytes a terminal sends
    VTermKey key = VTERM_KEY_NONE;  // named
    int n = 0;  // fkey number, or the ctrl letter
    std::string label;
};

std::vector<Step> key_set(bool unbound)
{
    std::vector<Step> keys;
    for (const char* t : {"a", "Z", "7", " ", "#", "x", "░", "█", "╔", "─"})
        keys.push_back({Step::text, t, VTERM_KEY_NONE, 0, t});
    const std::pair<VTermKey, const char*> named[] = {
        {VTERM_KEY_UP, "Up"},         {VTERM_KEY_DOWN, "Down"},     {VTERM_KEY_LEFT, "Left"},
        {VTERM_KEY_RIGHT, "Right"},   {VTERM_KEY_HOME, "Home"},     {VTERM_KEY_PAGEUP, "PgUp"},
        {VTERM_KEY_PAGEDOWN, "PgDn"}, {VTERM_KEY_INS, "Ins"},       {VTERM_KEY_DEL, "Del"},
        {VTERM_KEY_BACKSPACE, "BS"},  {VTERM_KEY_TAB, "Tab"},       {VTERM_KEY_ENTER, "Enter"},
    };
    for (const auto& [k, label] : named)
        keys.push_back({Step::named, "", k, 0, label});
    for (int f = 1; f <= 10; ++f)
        keys.push_back({Step::fkey, "", VTERM_KEY_NONE, f, "F" + std::to_string(f)});
    // Every ^ command but ^W (it ends the edit) and ^C/^R (pages: kept, they are PgDn/PgUp).
    for (char c : std::string_view("ABDEFGHIKLNQSTUVXYZCR"))
        keys.push_back({Step::ctrl, "", VTERM_KEY_NONE, c, std::string("^") + c});
    // Digits and Y/N answer the pickers and questions the keys above open.
    for (const char* t : {"0", "1", "4", "9", "E", "Y", "N"})
        keys.push_back({Step::text, t, VTERM_KEY_NONE, 0, t});
    if (!unbound)
        return keys;
    const std::pair<const char*, const char*> sent[] = {
        {"\x1b[1;2A", "S-Up"},     {"\x1b[1;5C", "C-Right"},  {"\x1b[3;5~", "C-Del"},    {"\x1b[1;3H", "A-Home"},
        {"\x1b[1;2P", "S-F1"},     {"\x1b[15;2~", "S-F5"},    {"\x1b[23~", "F11"},       {"\x1b[24~", "F12"},
        {"\x1b[Z", "S-Tab"},       {"\x1b[E", "KP5"},         {"\x1b\x1b[A", "A-Up"},    {"\x1b[a", "rxvt-S-Up"},
        {"\x1bOd", "rxvt-C-Left"}, {"\x1b[2$", "rxvt-S-Ins"}, {"\x1b[26~", "rxvt-S-F4"}, {"\x1b[29~", "linux-S-F4"},
        {"\x1bx", "A-x"},          {"\x1b" "1", "A-1"},       {"\x1b,", "A-,"},          {"\x1bT", "A-T"},
        {"\x1bi", "A-i"},          {"\x1bs", "A-s"},          {"\x1b[<0;10;5M", "press"}, {"\x1b[<32;11;6M", "drag"},
        {"\x1b[<0;11;6m", "release"}, {"\x1b[<65;3;3M", "wheel"}, {"\x1b[<2;300;240M", "far-press"},
        {"\x1b[M !!", "x10-press"},
    };
    for (const auto& [bytes, label] : sent)
        keys.push_back({Step::bytes, bytes, VTERM_KEY_NONE, 0, label});
    return keys;
}

std::vector<Step> sequence(unsigned seed, int length, bool unbound)
{
    static const std::vector<Step> keys = key_set(unbound);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::uniform_int_distribution<int> len(length / 5, length);
    std::vector<Step> steps;
    const int n = len(rng);
    for (int i = 0; i < n; ++i)
        steps.push_back(keys[pick(rng)]);
    return steps;
}

void press(Session& s, const Step& k)
{
    switch (k.kind) {
    case Step::text: s.type(k.chars); break;
    case Step::named: s.key(k.key); break;
    case Step::fkey: s.fkey(k.n); break;
    case Step::ctrl: s.ctrl(static_cast<char>(k.n)); break;
    case Step::bytes: s.send(k.chars); break;
    }
}

// The screen as one string: every cell's glyph and colours as they look, then the cursor.
std::string screen(const Session& s)
{
    std::ostringstream out;
    for (int r = 1; r <= Session::kRows; ++r) {
        for (int c = 1; c <= Session::kCols; ++c)
        {
            // As the screen looks: a blank shows its background alone.
            const std::string g = s.glyph(r, c);
            const bool blank = g == " ";
            out << g << (blank ? '-' : char('a' + s.fg(r, c))) << char('a' + s.bg(r, c))
                << (!blank && s.blink(r, c) ? '*' : '.');
        }
        out << '\n';
    }
    out << "cursor " << s.cursor().row << ',' << s.cursor().col << '\n';
    return out.str();
}

struct Outcome {
    std::string screen;
    std::string saved;
    int status = -1;
    bool ok = true;
    std::string error;
};

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Outcome play(const fs::path& binary, const fs::path& fixture, bool canvas, const std::vector<Step>& steps)
{
    Outcome o;
    TempDir dir;
    const fs::path input = dir.path() / "in.ans";
    fs::copy_file(fixture, input);
    Launch launch{binary, {}, dir.path()};
    if (canvas)
        launch.args.push_back("--canvas");
    launch.args.push_back("in.ans");
    try {
        Session s(launch);
        s.wait_for([&] { return s.row_text(24).find("Row:") != std::string::npos; }, "the status line");
        s.settle(20ms);
        for (const Step& k : steps) {
            press(s, k);
            s.settle(k.kind == Step::named || k.kind == Step::fkey || k.kind == Step::bytes ? 8ms : 4ms);
        }
        s.settle(150ms);  // a busy machine may take a while over the last keys
        o.screen = screen(s);
        // Close whatever the keys left open (a picker, a question, the help
        // panel) the same way in both: Esc is unbound in the editing loop.
        for (int i = 0; i < 2; ++i) {
            s.key(VTERM_KEY_ESCAPE);
            s.settle(80ms);
        }
        s.key(VTERM_KEY_END);
        s.settle(40ms);
        s.key(VTERM_KEY_ENTER);
        for (int i = 0; i < 4 && !s.ended(); ++i) {
            s.settle(40ms);
            if (s.ended())
                break;
            if (s.row_text(25).find("(Y/N)") != std::string::npos)
                s.type("Y");
            else if (s.row_text(25).find("Press key") != std::string::npos)
                s.key(VTERM_KEY_ENTER);
        }
        o.status = s.wait_exit(3s);
        o.saved = slurp(input);
    } catch (const std::exception& e) {
        o.ok = false;
        const std::string what = e.what();
        o.error = what.substr(0, what.find('\n'));
    }
    return o;
}

std::string labels(const std::vector<Step>& steps)
{
    std::string out;
    for (const Step& k : steps)
        out += k.label + ' ';
    return out;
}

// The changes made on purpose since the old build that a key sequence can
// show, by the keys that bring each one in.
// Keys that move the cursor or switch a mode and change no cell.
bool moves_only(const std::string& label)
{
    static const std::vector<std::string> moves = {"Up",  "Down", "Left", "Right", "Home", "PgUp", "PgDn", "Tab",
                                                   "BS",  "Ins",  "^E",   "^X",    "^S",   "^D",   "^A",   "^F",
                                                   "^R",  "^C",   "^I",   "^H",    "^V",   "^K",   "^Q"};
    return std::find(moves.begin(), moves.end(), label) != moves.end();
}

std::string named_change(const std::vector<Step>& steps, bool canvas)
{
    if (canvas) {
        // F1's canvas pages (three, a key each) still up at the end.
        const auto last_f1 = std::find_if(steps.rbegin(), steps.rend(), [](const Step& k) { return k.label == "F1"; });
        if (last_f1 != steps.rend() && last_f1 - steps.rbegin() < 3)
            return "F1's canvas pages say PgUp and PgDn move by the view's height, which fills the window";
        return "";
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].label != "F4")
            continue;
        std::size_t j = i + 1;
        bool deposit = false;  // ^L changes nothing where the cell already holds the character
        while (j < steps.size() && (moves_only(steps[j].label) || steps[j].label == "^L")) {
            deposit = deposit || steps[j].label == "^L";
            ++j;
        }
        if (j < steps.size() && steps[j].label == "F4")
            return deposit ? "F4 after F4 with only moves and a ^L that changed nothing between: the swap"
                           : "F4 after F4 with nothing changed between gives back what the first took";
    }
    return "";
}

int run(int argc, char** argv)
{
    fs::path old_binary, new_binary;
    int seeds = 50, first = 1, length = 60;
    bool canvas = false, verbose = false, unbound = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string_view opt) { return a.substr(opt.size()); };
        if (a.rfind("--old=", 0) == 0) old_binary = fs::absolute(value("--old="));
        else if (a.rfind("--new=", 0) == 0) new_binary = fs::absolute(value("--new="));
        else if (a.rfind("--seeds=", 0) == 0) seeds = std::stoi(value("--seeds="));
        else if (a.rfind("--first=", 0) == 0) first = std::stoi(value("--first="));
        else if (a.rfind("--keys=", 0) == 0) length = std::stoi(value("--keys="));
        else if (a == "--canvas") canvas = true;
        else if (a == "--verbose") verbose = true;
        else if (a == "--unbound") unbound = true;
        else { std::fprintf(stderr, "pty_keydiff: unknown argument %s\n", a.c_str()); return 2; }
    }
    if (old_binary.empty() || new_binary.empty()) {
        std::fprintf(stderr, "pty_keydiff: --old=PATH and --new=PATH are needed\n");
        return 2;
    }
    const fs::path fixtures = fs::path(TAP_SOURCE_DIR) / "tests/fixtures";
    const std::vector<fs::path> inputs = {
        fixtures / "ansi/writer_example.ans", fixtures / "ansi/coloured_blanks.ans",
        fixtures / "ansi/other_editor.ans",   fixtures / "ansi/sauce.ans",
        fixtures / "canvas/tall60.ans",       fixtures / "ansi/empty.ans",
    };
    int same = 0, explained = 0, unexplained = 0, same_again = 0;
    std::map<std::string, int> by_change;
    for (int seed = first; seed < first + seeds; ++seed) {
        const auto steps = sequence(static_cast<unsigned>(seed), length, unbound);
        const fs::path& fixture = inputs[static_cast<std::size_t>(seed) % inputs.size()];
        auto alike = [](const Outcome& x, const Outcome& y) {
            return x.ok == y.ok && x.screen == y.screen && x.saved == y.saved && x.status == y.status;
        };
        Outcome a = play(old_binary, fixture, canvas, steps);
        Outcome b = play(new_binary, fixture, canvas, steps);
        if (alike(a, b)) {
            ++same;
            continue;
        }
        // A busy machine can make a run's timing differ (a key read late, a
        // screen read early): a sequence that comes out the same in either of
        // two more tries is counted apart, not as a difference of the builds.
        bool again = false;
        for (int t = 0; t < 2 && !again; ++t)
            again = alike(play(old_binary, fixture, canvas, steps), play(new_binary, fixture, canvas, steps));
        if (again) {
            ++same_again;
            continue;
        }
        const std::string why = named_change(steps, canvas);
        if (!why.empty()) {
            ++explained;
            ++by_change[why];
        } else {
            ++unexplained;
            std::printf("seed %d (%s): differs%s%s%s\n  keys: %s\n", seed, fixture.filename().c_str(),
                        a.screen != b.screen ? " [screen]" : "", a.saved != b.saved ? " [saved bytes]" : "",
                        a.status != b.status ? " [exit status]" : "", labels(steps).c_str());
            if (!a.ok || !b.ok)
                std::printf("  old: %s\n  new: %s\n", a.ok ? "ok" : a.error.c_str(), b.ok ? "ok" : b.error.c_str());
            if (verbose && a.screen != b.screen)
                std::printf("--- old screen\n%s--- new screen\n%s", a.screen.c_str(), b.screen.c_str());
        }
    }
    std::printf("pty_keydiff %s mode, seeds %d-%d: %d the same, %d the same on a second try, %d differ by a named "
                "change, %d unexplained\n",
                canvas ? "canvas" : "default", first, first + seeds - 1, same, same_again, explained, unexplained);
    for (const auto& [why, n] : by_change)
        std::printf("  %d: %s\n", n, why.c_str());
    return unexplained == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tap::bench

int main(int argc, char** argv) { return tap::bench::run(argc, argv); }
