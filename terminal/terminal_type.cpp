/*
 * Reads the terminal's terminfo description and the TERM and COLORTERM variables, and turns them
 * into the output codes, colour facts, key strings and glyphs that a presenter needs.
 * usable_terminal_type() must succeed first, because the capability lookups read the entry that
 * setupterm loads. Lookups go through small helpers that turn an absent capability into an empty
 * string, an empty function or false. Capabilities with parameters become functions that hold
 * their own copy of the text and fill it in at each call.
 */
#include "terminal/terminal_type.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include <unistd.h>

#include <curses.h>
#include <term.h>


namespace tap::term {

namespace {

// Drops terminfo delay marks: "ab$<5>c" becomes "abc", and no delay is made in their place. A "$<"
// with no closing ">" is kept as ordinary text.
std::string without_padding(const char* s)
{
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            if (const char* end = std::strchr(p, '>')) {
                // The loop's own step then moves past the ">".
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// The capability as the description holds it (parameters not filled in).
std::string raw(const char* name)
{
    const char* s = tigetstr(name);
    // tigetstr returns null for a capability that is absent and -1 for a name that is not a string
    // capability; neither may be read as text.
    if (s == nullptr || s == reinterpret_cast<const char*>(-1))
        return {};
    return s;
}

std::string filled(const std::string& cap, int a, int b = 0)
{
    // tiparm returns a buffer that its next call may overwrite, so the result is copied out at
    // once. A capability with one parameter ignores b.
    const char* s = tiparm(cap.c_str(), a, b);
    return s ? without_padding(s) : std::string();
}

// An absent capability gives an empty function, which must be tested before it is called.
std::function<std::string(int)> with_parameter(const char* name)
{
    std::string cap = raw(name);
    if (cap.empty())
        return {};
    return [cap](int n) { return filled(cap, n); };
}

bool flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

bool usable_terminal_type(std::string& error)
{
    const char* name = std::getenv("TERM");
    const std::string shown = name ? name : "";
    int status = 0;
    if (cur_term != nullptr)
        del_curterm(cur_term);  // loaded before: read again
    // With a null name setupterm reads TERM itself. Passing status makes it return on failure;
    // without it, it would print a message and exit the program.
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        error = shown.empty() ? "TERM is not set" : "unknown terminal type '" + shown + "'";
        return false;
    }
    if (capability("cup").empty()) {
        error = "the terminal type '" + shown + "' cannot place the cursor";
        return false;
    }
    return true;
}

std::string capability(const char* name)
{
    const std::string s = raw(name);
    return without_padding(s.c_str());
}

TermCodes terminal_codes() { return terminal_codes(colour_depth()); }

TermCodes terminal_codes(ColorDepth depth)
{
    TermCodes c;
    const std::string cup = raw("cup");
    c.cup = [cup](int row, int col) { return filled(cup, row, col); };
    c.hpa = with_parameter("hpa");
    c.cuf = with_parameter("cuf");
    c.ech = with_parameter("ech");
    if (description_sets(colour_facts(), depth)) {
        c.setaf = with_parameter("setaf");
        c.setab = with_parameter("setab");
    } else if (depth != ColorDepth::mono) {
        c.setaf = [](int colour) { return color_sequence(colour, true); };
        c.setab = [](int colour) { return color_sequence(colour, false); };
    }
    const std::string csr = raw("csr");
    if (!csr.empty())
        c.csr = [csr](int top, int bottom) { return filled(csr, top, bottom); };
    // rep writes a given character n times; what follows the character in
    // it repeats whatever glyph went last, which may be one of several bytes.
    const std::string rep = raw("rep");
    // Accepted only if the filled text starts with the character itself. For a rep such as
    // "%p1%c\E[%p2%{1}%-%db", n = 3 fills in 'x' and 4, giving "x\E[3b"; cutting off the x leaves
    // "\E[3b", three more of the last glyph.
    if (!rep.empty() && filled(rep, 'x', 2).starts_with('x'))
        c.rep = [rep](int n) { return filled(rep, 'x', n + 1).substr(1); };
    c.dl = with_parameter("dl");
    c.il = with_parameter("il");
    c.dl1 = capability("dl1");
    c.il1 = capability("il1");
    c.ind = capability("ind");
    c.ri = capability("ri");
    c.sc = capability("sc");
    c.rc = capability("rc");
    c.cr = capability("cr");
    c.cud1 = capability("cud1");
    c.cub1 = capability("cub1");
    c.cuf1 = capability("cuf1");
    c.home = capability("home");
    c.clear = capability("clear");
    c.sgr0 = capability("sgr0");
    c.bold = capability("bold");
    c.blink = capability("blink");
    c.rev = capability("rev");
    c.civis = capability("civis");
    c.cnorm = capability("cnorm");
    c.smacs = capability("smacs");
    c.rmacs = capability("rmacs");
    c.bce = flag("bce");
    // With am and no xenl, the cursor wraps as soon as the last column is written, so filling the
    // bottom right cell scrolls the screen.
    c.last_cell_scrolls = flag("am") && !flag("xenl");
    return c;
}

ColorFacts colour_facts()
{
    ColorFacts f;
    f.can_set = !raw("setaf").empty() && !raw("setab").empty();
    // tigetnum gives a negative number when the count is absent; that becomes 0 here.
    f.colors = std::max(tigetnum("colors"), 0);
    f.rgb = flag("RGB") || flag("Tc");
    const char* type = std::getenv("TERM");
    const char* colorterm = std::getenv("COLORTERM");
    f.term = type ? type : "";
    f.colorterm = colorterm ? colorterm : "";
    return f;
}

ColorDepth colour_depth(std::optional<ColorDepth> forced) { return choose_depth(colour_facts(), forced); }

std::vector<KeyString> key_strings()
{
    // Backspace first: where a terminal gives one string to two keys, it is
    // Backspace.
    static constexpr std::array<std::pair<const char*, KeyName>, 20> named_keys = {{
        {"kf1", KeyName::f1},     {"kf2", KeyName::f2},    {"kf3", KeyName::f3},     {"kf4", KeyName::f4},
        {"kf5", KeyName::f5},     {"kf6", KeyName::f6},    {"kf7", KeyName::f7},     {"kf8", KeyName::f8},
        {"kf9", KeyName::f9},     {"kf10", KeyName::f10},  {"khome", KeyName::home}, {"kend", KeyName::end},
        {"kpp", KeyName::pgup},   {"knp", KeyName::pgdn},  {"kich1", KeyName::ins},  {"kdch1", KeyName::del},
        {"kcuu1", KeyName::up},   {"kcud1", KeyName::down}, {"kcub1", KeyName::left}, {"kcuf1", KeyName::right},
    }};
    std::vector<KeyString> keys;
    if (std::string bs = raw("kbs"); !bs.empty())
        keys.push_back({std::move(bs), Key::character(keycode::backspace)});
    for (const auto& [name, key] : named_keys) {
        // Keys that the description lacks are left out, so no entry has an empty string.
        if (std::string s = raw(name); !s.empty())
            keys.push_back({std::move(s), Key::named(key)});
    }
    return keys;
}

bool xterm_type()
{
    const char* type = std::getenv("TERM");
    return std::string_view(type ? type : "").starts_with("xterm");
}

// Either sign is enough: a kmous string in the description, or a TERM that begins with "xterm",
// such as "xterm-256color".
bool reports_mouse() { return !raw("kmous").empty() || xterm_type(); }

ShiftedFkeys shifted_fkeys()
{
    const char* type = std::getenv("TERM");
    const std::string_view name = type ? type : "";
    return name.starts_with("rxvt") || name.starts_with("Eterm") ? ShiftedFkeys::from_f3 : ShiftedFkeys::from_f1;
}

Glyphs terminal_glyphs(bool utf8)
{
    if (utf8)
        return utf8_glyphs();
    // The acsc map is used only when the character set can be both entered and left; otherwise the
    // glyphs are built from an empty map.
    const bool has_set = !raw("smacs").empty() && !raw("rmacs").empty();
    return ascii_glyphs(has_set ? raw("acsc") : std::string());
}

}  // namespace tap::term
