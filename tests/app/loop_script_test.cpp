// The editing loop driven by small scripts (tests/app/loop/*.loop): keys in,
// the rows, colours and cursor that come out. Each "test" block of a script
// is one test case. The format, one command per line ('#' starts a comment):
//
//   test NAME                a new case, NAME a test name (letters, digits)
//   canvas N [W]             the case runs in canvas mode on a blank canvas
//                            of N rows of W cells (80 when not given), blanks
//                            in attribute 07; it comes first in its case
//   row N "TEXT"             before: workspace row N (page row N, from 1),
//                            or canvas row N
//   attr N COLS HH           before: the attribute of those cells, in hex
//   keys KEY...              the keys, in order; End is pressed after them
//   repeat N KEY...          the keys, in order, N times over
//   ? row N "TEXT"           after: page row N shows TEXT padded with blanks
//                            to 80, and so does the workspace row; on a
//                            canvas, canvas row N holds it (padded to its
//                            width)
//   ? attr N COLS HH         after: those cells have attribute HH, on the
//                            page and in the workspace; on a canvas, in the
//                            canvas
//   ? cursor ROW COL         the cursor stood there when the loop ended
//   ? beeps N                the keys beeped N times (End's beep not counted)
//   ? rows N                 the canvas ended N rows tall
//   ? status COL "TEXT"      while the loop waited for End, the status line
//                            (page row 24) showed TEXT from column COL
//   ? screen N COL "TEXT"    while the loop waited for End, page row N
//                            showed TEXT from column COL
//   ? screen attr N COLS HH  and those cells of page row N had attribute HH
//
// N may be a range such as 1..22, COLS a column or a range of columns (from
// 1). TEXT is UTF-8 in code page 437 glyphs ("┌─┐"), with \" \\ and \xHH.
// Keys: "TEXT" (each character typed), ^A to ^Z, Up Down Left Right Home
// PgUp PgDn Ins Del Enter Esc Tab Backspace F1 to F12, each with Shift-,
// Ctrl- or Alt- before it to hold those, and Alt- with one character (Alt-i);
// KEY*N presses it N times.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ansifile/canvas.h"
#include "platform/cp437.h"
#include "platform/textpage.h"
#include "platform/utf8.h"
#include "tests/app/edit_fixture.h"

namespace tap::test {
namespace {

struct Range {
    int first = 0;
    int last = 0;
};

// What a case runs on, the workspace or a canvas, and what the run left.
struct LoopRun {
    explicit LoopRun(ScriptedHost& k) : keys(k) {}
    ScriptedHost& keys;
    std::optional<Canvas> canvas;
    int beeps = 0;
    int xp = 0;
    int yp = 0;
    std::string status;  // page row 24 while the loop waited for End
    vscreen page{};      // the whole page then

    char* text(int r) { return canvas ? canvas->textrow(r) : row(screen, r); }
    char* attrs(int r) { return canvas ? canvas->attrrow(r) : colormap.data() + r * ws_stride; }
    int rows() const { return canvas ? canvas->rows : 22; }
};

// One case: what to set up, the keys, and the checks after the loop ended.
struct LoopCase {
    std::string name;
    std::string where;  // file:line of its "test" line
    std::vector<std::function<void(LoopRun&)>> setup;
    std::vector<std::function<void(LoopRun&)>> checks;
    std::string error;  // a line that could not be read
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.where; }

// The words of a line; a quoted string stays one word, quotes included.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        size_t j = i;
        bool quoted = false;
        while (j < line.size() && (quoted || (line[j] != ' ' && line[j] != '\t'))) {
            if (line[j] == '\\' && quoted)
                ++j;
            else if (line[j] == '"')
                quoted = !quoted;
            ++j;
        }
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The code page 437 bytes of a quoted string, or throws.
std::string text_of(const std::string& word)
{
    if (word.size() < 2 || word.front() != '"' || word.back() != '"')
        throw std::invalid_argument("not a quoted text: " + word);
    const std::string body = word.substr(1, word.size() - 2);
    std::string out;
    for (size_t i = 0; i < body.size();) {
        if (body[i] == '\\' && i + 1 < body.size()) {
            if (body[i + 1] == 'x' && i + 3 < body.size()) {
                out += static_cast<char>(std::stoi(body.substr(i + 2, 2), nullptr, 16));
                i += 4;
            } else {
                out += body[i + 1];
                i += 2;
            }
            continue;
        }
        const Utf8Char c = utf8_at(body, i);
        const int byte = c.len == 0 ? -1 : unicode_to_cp437(c.cp);
        if (byte < 0)
            throw std::invalid_argument("not a code page 437 glyph in " + word);
        out += static_cast<char>(byte);
        i += c.len;
    }
    return out;
}

Range range_of(const std::string& word)
{
    const size_t dots = word.find("..");
    if (dots == std::string::npos)
        return {std::stoi(word), std::stoi(word)};
    return {std::stoi(word.substr(0, dots)), std::stoi(word.substr(dots + 2))};
}

// The keys one key word stands for. Shift-, Ctrl- and Alt- before a named
// key hold those; Alt- before one character is Alt with it (Alt-i).
std::vector<Key> keys_of(const std::string& key)
{
    static const std::map<std::string, KeyName> names = {
        {"Up", KeyName::up},     {"Down", KeyName::down}, {"Left", KeyName::left}, {"Right", KeyName::right},
        {"Home", KeyName::home}, {"PgUp", KeyName::pgup}, {"PgDn", KeyName::pgdn}, {"Ins", KeyName::ins},
        {"Del", KeyName::del},   {"End", KeyName::end},
    };
    static const std::map<std::string, int> codes = {{"Enter", keycode::enter}, {"Esc", keycode::esc},
                                                     {"Tab", keycode::tab}, {"Backspace", keycode::backspace}};
    static const std::pair<const char*, std::uint8_t> modifiers[] = {
        {"Shift-", mod::shift}, {"Ctrl-", mod::ctrl}, {"Alt-", mod::alt}};
    if (key.front() == '"') {
        std::vector<Key> typed;
        for (const char ch : text_of(key))
            typed.push_back(Key::character(static_cast<unsigned char>(ch)));
        return typed;
    }
    std::uint8_t mods = 0;
    std::string rest = key;
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, m] : modifiers) {
            if (rest.size() > std::string(prefix).size() && rest.starts_with(prefix)) {
                mods |= m;
                rest = rest.substr(std::string(prefix).size());
                more = true;
            }
        }
    }
    if (mods == mod::alt && rest.size() == 1)
        return {Key::character(static_cast<unsigned char>(rest[0]), mods)};
    if (rest.size() == 2 && rest[0] == '^' && rest[1] >= 'A' && rest[1] <= 'Z')
        return {Key::character(static_cast<unsigned char>(ctrl(rest[1])), mods)};
    if (names.count(rest))
        return {Key::named(names.at(rest), mods)};
    if (codes.count(rest))
        return {Key::character(static_cast<unsigned char>(codes.at(rest)), mods)};
    if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F') {
        const int n = std::stoi(rest.substr(1));
        if (n >= 1 && n <= 12)
            return {Key::named(fkey_name(n), mods)};
    }
    throw std::invalid_argument("not a key: " + key);
}

// The keys of words w[first...], the whole run pressed rounds times.
void add_keys(LoopCase& c, const std::vector<std::string>& w, size_t first = 1, int rounds = 1)
{
    std::vector<Key> run;
    for (size_t i = first; i < w.size(); ++i) {
        std::string key = w[i];
        int times = 1;
        const size_t star = key.rfind('*');
        if (star != std::string::npos && key.back() != '"') {
            times = std::stoi(key.substr(star + 1));
            key = key.substr(0, star);
        }
        const std::vector<Key> keys = keys_of(key);
        for (int t = 0; t < times; ++t)
            run.insert(run.end(), keys.begin(), keys.end());
    }
    std::vector<Key> all;
    for (int r = 0; r < rounds; ++r)
        all.insert(all.end(), run.begin(), run.end());
    c.setup.push_back([all](LoopRun& run) {
        for (const Key& key : all)
            run.keys.key(key);
    });
}

std::string padded(std::string text, int width)
{
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

// A row of the workspace or canvas that the script names (from 1); the case
// fails when it lies outside.
bool inside(LoopRun& run, int r)
{
    EXPECT_TRUE(r >= 1 && r <= run.rows()) << "row " << r << " of " << run.rows();
    return r >= 1 && r <= run.rows();
}

void add_line(LoopCase& c, const std::vector<std::string>& w)
{
    const std::string& verb = w[0];
    if (verb == "canvas" && (w.size() == 2 || w.size() == 3)) {
        if (!c.setup.empty())
            throw std::invalid_argument("canvas comes first in its case");
        const int rows = std::stoi(w[1]);
        const int cols = w.size() == 3 ? std::stoi(w[2]) : page_cols;
        c.setup.push_back([rows, cols](LoopRun& run) { run.canvas = blank_canvas(rows, cols); });
    } else if (verb == "row" && w.size() == 3) {
        const Range rows = range_of(w[1]);
        const std::string text = text_of(w[2]);
        c.setup.push_back([rows, text](LoopRun& run) {
            for (int r = rows.first; r <= rows.last; ++r) {
                if (!inside(run, r))
                    return;
                text.copy(run.text(r - 1), text.size());
                run.text(r - 1)[text.size()] = 0;
            }
        });
    } else if (verb == "attr" && w.size() == 4) {
        const Range rows = range_of(w[1]);
        const Range cols = range_of(w[2]);
        const int a = std::stoi(w[3], nullptr, 16);
        c.setup.push_back([rows, cols, a](LoopRun& run) {
            for (int r = rows.first; r <= rows.last; ++r) {
                if (!inside(run, r))
                    return;
                for (int col = cols.first; col <= cols.last; ++col)
                    run.attrs(r - 1)[col - 1] = static_cast<char>(a);
            }
        });
    } else if (verb == "keys") {
        add_keys(c, w);
    } else if (verb == "repeat" && w.size() >= 3) {
        add_keys(c, w, 2, std::stoi(w[1]));
    } else if (verb == "?" && w.size() == 4 && w[1] == "row") {
        const Range rows = range_of(w[2]);
        const std::string text = text_of(w[3]);
        c.checks.push_back([rows, text](LoopRun& run) {
            const std::string want = padded(text, run.canvas ? run.canvas->width : page_cols);
            for (int r = rows.first; r <= rows.last; ++r) {
                if (!run.canvas) {
                    EXPECT_EQ(cp437_to_utf8(page_row(r)), cp437_to_utf8(want)) << "page row " << r;
                    if (r > 22)
                        continue;
                }
                if (inside(run, r)) {
                    EXPECT_EQ(cp437_to_utf8(run.text(r - 1)), cp437_to_utf8(want)) << "row " << r;
                }
            }
        });
    } else if (verb == "?" && w.size() == 5 && w[1] == "attr") {
        const Range rows = range_of(w[2]);
        const Range cols = range_of(w[3]);
        const int a = std::stoi(w[4], nullptr, 16);
        c.checks.push_back([rows, cols, a](LoopRun& run) {
            for (int r = rows.first; r <= rows.last; ++r) {
                if (!inside(run, r))
                    return;
                for (int col = cols.first; col <= cols.last; ++col) {
                    if (!run.canvas) {
                        EXPECT_EQ(page_attr(col, r), a) << "page row " << r << ", column " << col;
                    }
                    EXPECT_EQ(static_cast<unsigned char>(run.attrs(r - 1)[col - 1]), a)
                        << "row " << r << ", column " << col;
                }
            }
        });
    } else if (verb == "?" && w.size() == 4 && w[1] == "cursor") {
        const int row = std::stoi(w[2]);
        const int col = std::stoi(w[3]);
        c.checks.push_back([row, col](LoopRun& run) {
            EXPECT_EQ(run.yp + 1, row) << "cursor row";
            EXPECT_EQ(run.xp + 1, col) << "cursor column";
        });
    } else if (verb == "?" && w.size() == 3 && w[1] == "beeps") {
        const int n = std::stoi(w[2]);
        c.checks.push_back([n](LoopRun& run) { EXPECT_EQ(run.beeps, n) << "beeps"; });
    } else if (verb == "?" && w.size() == 3 && w[1] == "rows") {
        const int n = std::stoi(w[2]);
        c.checks.push_back([n](LoopRun& run) {
            ASSERT_TRUE(run.canvas) << "rows: a canvas case only";
            EXPECT_EQ(run.canvas->rows, n) << "canvas rows";
        });
    } else if (verb == "?" && w.size() == 4 && w[1] == "status") {
        const int col = std::stoi(w[2]);
        const std::string want = text_of(w[3]);
        c.checks.push_back([col, want](LoopRun& run) {
            EXPECT_EQ(run.status.substr(static_cast<size_t>(col - 1), want.size()), want) << "status line: " << run.status;
        });
    } else if (verb == "?" && w.size() == 5 && w[1] == "screen") {
        const int row = std::stoi(w[2]);
        const int col = std::stoi(w[3]);
        const std::string want = text_of(w[4]);
        c.checks.push_back([row, col, want](LoopRun& run) {
            std::string shown;
            for (size_t i = 0; i < want.size(); ++i)
                shown += static_cast<char>(run.page[cell_offset(col + static_cast<int>(i), row)]);
            EXPECT_EQ(cp437_to_utf8(shown), cp437_to_utf8(want)) << "page row " << row << " from column " << col;
        });
    } else if (verb == "?" && w.size() == 6 && w[1] == "screen" && w[2] == "attr") {
        const int row = std::stoi(w[3]);
        const Range cols = range_of(w[4]);
        const int a = std::stoi(w[5], nullptr, 16);
        c.checks.push_back([row, cols, a](LoopRun& run) {
            for (int col = cols.first; col <= cols.last; ++col)
                EXPECT_EQ(run.page[cell_offset(col, row) + 1], a) << "page row " << row << ", column " << col;
        });
    } else {
        throw std::invalid_argument("not a script line");
    }
}

std::vector<LoopCase> read_script(const std::filesystem::path& file)
{
    std::vector<LoopCase> cases;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = file.filename().string() + ":" + std::to_string(number);
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "test" && w.size() == 2) {
            cases.push_back({w[1], where, {}, {}, ""});
            continue;
        }
        if (cases.empty()) {
            cases.push_back({"BeforeTheFirstTest", where, {}, {}, "a line before the first test"});
            continue;
        }
        try {
            LoopCase& c = cases.back();
            const size_t before = c.checks.size();
            add_line(c, w);
            // A failed check names its own line.
            for (size_t i = before; i < c.checks.size(); ++i)
                c.checks[i] = [where, check = c.checks[i]](LoopRun& run) {
                    SCOPED_TRACE(where);
                    check(run);
                };
        } catch (const std::exception& e) {
            if (cases.back().error.empty())
                cases.back().error = where + ": " + e.what() + ": " + line;
        }
    }
    return cases;
}

std::vector<LoopCase> all_scripts()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TAP_LOOP_SCRIPTS))
        if (entry.path().extension() == ".loop")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<LoopCase> cases;
    for (const auto& f : files)
        for (auto& c : read_script(f))
            cases.push_back(std::move(c));
    return cases;
}

class LoopScript : public EditLoop, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopScript, Runs)
{
    const LoopCase& c = GetParam();
    SCOPED_TRACE(c.where);
    ASSERT_EQ(c.error, "");
    ASSERT_FALSE(c.checks.empty()) << "a case with nothing to check";
    set_bright_backgrounds(false);
    LoopRun r(keys);
    for (const auto& step : c.setup)
        step(r);
    keys.before_read = [&](int) {
        r.status = page_row(24);
        r.page = videopage();
    };
    if (r.canvas) {
        keys.key(KeyName::end);
        editcanvas(*r.canvas, &r.xp, &r.yp);
        EXPECT_EQ(keys.keys_left(), 0u) << "the loop ended before the script did";
        r.beeps = keys.beeps() - 1;  // End itself beeps once
    } else {
        r.beeps = run();
        r.xp = xp;
        r.yp = yp;
    }
    for (const auto& check : c.checks)
        check(r);
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopScript, ::testing::ValuesIn(all_scripts()),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tap::test
