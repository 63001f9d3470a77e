/*
 * Splits a byte stream into text, control characters and escape sequences, and holds colour
 * changes back until something visible depends on them. feed() cuts the stream and hands each
 * whole sequence to sequence(), which gives SGR ones to sgr(); plain colour settings and resets
 * are only recorded there, in believed. sync() writes the difference between believed and actual,
 * so it has to run before the bytes that draw are appended. forget() marks actual as unknown,
 * which makes the next sync() send again what believed holds.
 */
#include "platform/sgrfilter.h"

#include <cstring>

namespace tap {

namespace {

constexpr char esc = '\033';
// Bounds only sequences that begin with ESC [: without a limit, one that never gets its final byte
// would keep growing in carry.
constexpr size_t max_sequence = 64;

// Length of the escape sequence at data[at], or 0 when it is cut off.
size_t sequence_length(std::string_view data, size_t at)
{
    // A lone ESC at the end says nothing yet about its kind, so it waits for more bytes.
    if (at + 1 >= data.size())
        return 0;
    const char kind = data[at + 1];
    if (kind == '[') {
        for (size_t i = at + 2; i < data.size(); ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (b >= 0x40 && b <= 0x7E)
                return i - at + 1;
            // The offending byte is not counted, so feed() looks at it afresh: for ESC [ 3 ESC the
            // length is 3 and the second ESC starts its own sequence.
            if (b < 0x20 || b > 0x7E || i - at >= max_sequence)
                return i - at;  // malformed: passed on as it is
        }
        return 0;
    }
    if (kind == '(' || kind == ')' || kind == '*' || kind == '+')
        return at + 2 < data.size() ? 3 : 0;
    if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
        // A control string: up to BEL or ESC backslash.
        for (size_t i = at + 2; i < data.size(); ++i) {
            if (data[i] == '\a')
                return i - at + 1;
            // An ESC that is the last byte does not match here; the whole string is then carried
            // over until the byte after it is known.
            if (data[i] == esc && i + 1 < data.size() && data[i + 1] == '\\')
                return i - at + 2;
        }
        return 0;
    }
    return 2;
}

// An SGR parameter list that sets one colour: 38;5;N 48;5;N 3N 4N 9N 10N.
// Returns false for anything else.
bool colour_param(std::string_view p, bool& foreground, int& colour)
{
    // At most three digits are taken, so n stays below 1000 and cannot overflow; the caller checks
    // the limit of 255.
    auto number = [](std::string_view s, int& n) {
        if (s.empty() || s.size() > 3)
            return false;
        n = 0;
        for (const char c : s) {
            if (c < '0' || c > '9')
                return false;
            n = n * 10 + (c - '0');
        }
        return true;
    };
    int n = 0;
    if ((p.starts_with("38;5;") || p.starts_with("48;5;")) && number(p.substr(5), n) && n <= 255) {
        foreground = p[0] == '3';
        colour = n;
        return true;
    }
    // The bright forms map to 8-15: 97 gives foreground 7 + 8 = 15, and 104 below gives background
    // 4 + 8 = 12. A second digit of 8 or 9 is refused, which keeps 38, 39, 48 and 49 out.
    if (p.size() == 2 && (p[0] == '3' || p[0] == '4' || p[0] == '9') && p[1] >= '0' && p[1] <= '7') {
        foreground = p[0] != '4';
        colour = (p[1] - '0') + (p[0] == '9' ? 8 : 0);
        return true;
    }
    if (p.size() == 3 && p.starts_with("10") && p[2] >= '0' && p[2] <= '7') {
        foreground = false;
        colour = (p[2] - '0') + 8;
        return true;
    }
    return false;
}

// Compares whole items between semicolons, so 47 is found in "25;47" but not in "1047".
bool contains_param(std::string_view params, std::string_view p)
{
    size_t at = 0;
    while (at <= params.size()) {
        const size_t end = params.find(';', at);
        const std::string_view one = params.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (one == p)
            return true;
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return false;
}

}  // namespace

void SgrFilter::forget()
{
    // believed stays as it is, since curses has not changed its mind about the colours; only the
    // terminal's side is in doubt.
    actual = Colours{};
    actual_g0 = 0;
}

void SgrFilter::feed(std::string_view bytes, std::string& out)
{
    std::string joined;
    std::string_view data = bytes;
    if (!carry.empty()) {
        // The carried bytes are copied out because data must not view carry, which is cleared here
        // and may be assigned again from data below.
        joined = carry;
        joined.append(bytes);
        carry.clear();
        data = joined;
    }
    size_t i = 0;
    while (i < data.size()) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b == static_cast<unsigned char>(esc)) {
            const size_t len = sequence_length(data, i);
            if (len == 0) {
                carry.assign(data.substr(i));
                return;
            }
            sequence(data.substr(i, len), out);
            i += len;
        } else if (b < 0x20) {
            if (b == '\n' || b == 0x0B || b == 0x0C)
                sync(out);  // may scroll, filling a line with the background
            out.push_back(static_cast<char>(b));
            ++i;
        } else {
            // Bytes from 0x80 up count as text, so a UTF-8 character is passed through even when
            // it is split between two calls.
            size_t j = i + 1;
            while (j < data.size() && static_cast<unsigned char>(data[j]) >= 0x20 && data[j] != esc)
                ++j;
            sync(out);
            out.append(data.substr(i, j - i));
            i = j;
        }
    }
}

void SgrFilter::sequence(std::string_view seq, std::string& out)
{
    // seq has at least two bytes, as sequence_length() gives no other length but 0, which feed()
    // handles itself.
    const char kind = seq[1];
    if (kind == '[') {
        const char final = seq.back();
        // Drops ESC [ in front and the final byte: ESC [ 3 1 m has 5 bytes, so 2 are kept, "31".
        const std::string_view params = seq.substr(2, seq.size() - 3);
        if (final == 'm') {
            sgr(seq, params, out);
            return;
        }
        // Cursor moves, the scroll region, window reports: no colour involved.
        if (std::strchr("ABCDEFGHdfr`aet", final) != nullptr) {
            out.append(seq);
            return;
        }
        if ((final == 'h' || final == 'l') && !params.starts_with('?')) {
            out.append(seq);  // ANSI modes (insert mode)
            return;
        }
        if ((final == 'h' || final == 'l') && params.starts_with('?')) {
            const std::string_view modes = params.substr(1);
            const bool screen_switch = contains_param(modes, "1049") || contains_param(modes, "1047")
                                       || contains_param(modes, "1048") || contains_param(modes, "47");
            if (screen_switch)
                sync(out);
            out.append(seq);
            if (screen_switch)
                forget();  // the switch saves and restores attributes
            return;
        }
        // Erasing, inserting, deleting, scrolling use the background.
        sync(out);
        out.append(seq);
        // The finals listed leave colours and attributes alone, so actual still holds after them.
        if (std::strchr("KJX@PLMST", final) == nullptr)
            forget();  // unknown: the terminal's state is not ours to guess
        return;
    }
    if (kind == '(' && seq.size() == 3) {
        // Nothing is written yet: switching to another set and back with no text between costs no
        // bytes.
        believed_g0 = seq[2];  // sent when text needs it
        return;
    }
    if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
        out.append(seq);  // control strings draw nothing
        return;
    }
    if (kind == '=' || kind == '>' || kind == '7') {
        out.append(seq);  // keypad modes, cursor save
        return;
    }
    sync(out);
    out.append(seq);
    // These three move the cursor by a line and may scroll, which needs the colours set first but
    // does not alter them.
    if (kind != 'M' && kind != 'D' && kind != 'E')
        forget();
}

void SgrFilter::sgr(std::string_view seq, std::string_view params, std::string& out)
{
    if (params.empty() || params == "0") {
        believed = Colours{plain, plain, {}, {}, plain, {}};
        // Kept in the exact form curses used, because sync() writes it later in place of this one.
        reset_seq.assign(seq);
        return;
    }
    if (params == "39;49" || params == "49;39") {
        believed.fg = believed.bg = plain;
        return;
    }
    if (params == "39" || params == "49") {
        (params == "39" ? believed.fg : believed.bg) = plain;
        return;
    }
    bool foreground = false;
    int colour = 0;
    // Only a sequence that sets a single colour is held back; one such as 31;44 goes on to the
    // general case below.
    if (colour_param(params, foreground, colour)) {
        (foreground ? believed.fg : believed.bg) = colour;
        (foreground ? believed.fg_seq : believed.bg_seq).assign(seq);
        return;
    }
    // Attributes, or a form we do not know: sent on top of the state curses
    // believes in (unless it starts with a reset); after it, neither side
    // is known.
    if (!params.starts_with("0;"))
        sync(out);
    out.append(seq);
    // With believed unknown, sync() sends no colour or reset until curses names one; with actual
    // unknown, the first one named is then sent.
    believed = Colours{};
    actual = Colours{};
}

void SgrFilter::sync(std::string& out)
{
    // The reset comes before the colours because it also clears them: if the terminal has colour 4
    // and curses wants 4 with plain attributes, the reset makes actual plain and colour 4 is sent
    // again below.
    if (believed.attrs == plain && actual.attrs != plain) {
        out += reset_seq;
        actual = Colours{plain, plain, {}, {}, plain, {}};
    }
    if (believed_g0 != 0 && actual_g0 != believed_g0) {
        out.push_back(esc);
        out.push_back('(');
        out.push_back(believed_g0);
        actual_g0 = believed_g0;
    }
    // A colour curses has not named since an unrecognised SGR is left alone, as there is no
    // sequence to send for it.
    const bool fg = believed.fg != unknown && actual.fg != believed.fg;
    const bool bg = believed.bg != unknown && actual.bg != believed.bg;
    // One sequence of 8 bytes replaces two of 5 when both colours return to the default.
    if (fg && bg && believed.fg == plain && believed.bg == plain) {
        out += "\033[39;49m";
    } else {
        if (fg)
            out += believed.fg == plain ? std::string("\033[39m") : believed.fg_seq;
        if (bg)
            out += believed.bg == plain ? std::string("\033[49m") : believed.bg_seq;
    }
    if (fg)
        actual.fg = believed.fg;
    if (bg)
        actual.bg = believed.bg;
}

}  // namespace tap
