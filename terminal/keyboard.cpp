#include "terminal/keyboard.h"

#include "platform/cp437.h"
#include "platform/keycodes.h"
#include "platform/utf8.h"

namespace tap {

namespace {

constexpr unsigned char esc = 0x1B;

void extended(std::vector<int>& out, int scan)
{
    out.push_back(0);
    out.push_back(scan);
}

// Parameters made only of digits and ';' split into numbers (an empty field
// is 0); anything else (private markers, sub-parameters, intermediates)
// means a sequence we have no key for.
bool parse_numbers(const std::string& params, std::vector<int>& nums)
{
    nums.clear();
    if (params.empty())
        return true;
    int n = 0;
    for (const char c : params) {
        if (c == ';') {
            nums.push_back(n);
            n = 0;
        } else if (c >= '0' && c <= '9') {
            n = n < 10000 ? n * 10 + (c - '0') : n;
        } else {
            return false;
        }
    }
    nums.push_back(n);
    return true;
}

// A modifier parameter of 1 (or none) means no Shift, Alt or Ctrl.
bool unmodified(const std::vector<int>& nums, size_t at)
{
    return nums.size() <= at || (nums.size() == at + 1 && nums[at] <= 1);
}

// ESC [ n ~ keys.
int tilde_key(int n)
{
    switch (n) {
    case 1: case 7: return scan::Home;
    case 2: return scan::Ins;
    case 3: return scan::Del;
    case 4: case 8: return scan::End;
    case 5: return scan::PgUp;
    case 6: return scan::PgDn;
    case 11: case 12: case 13: case 14: case 15: return scan::fkey(n - 10);
    case 17: case 18: case 19: case 20: case 21: return scan::fkey(n - 11);
    default: return scan::Unbound;  // F11 (23), F12 (24), paste markers, ...
    }
}

// The final letter of a cursor or function key, as CSI and SS3 send it.
int letter_key(unsigned char final)
{
    switch (final) {
    case 'A': return scan::Up;
    case 'B': return scan::Down;
    case 'C': return scan::Right;
    case 'D': return scan::Left;
    case 'H': return scan::Home;
    case 'F': return scan::End;
    case 'P': return scan::fkey(1);
    case 'Q': return scan::fkey(2);
    case 'R': return scan::fkey(3);
    case 'S': return scan::fkey(4);
    default: return scan::Unbound;  // keypad 5 (E), back tab (Z), focus (I, O), ...
    }
}

// Keys of the keypad in application mode (ESC O p .. y and friends): the
// character printed on the key; -1 when the final is not one of them.
int keypad_char(unsigned char final)
{
    if (final >= 'p' && final <= 'y')
        return '0' + (final - 'p');
    switch (final) {
    case 'M': return 13;
    case 'I': return 9;
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return -1;
    }
}

// A glyph whose code the line field editor binds to a command would act as
// that key (a typed or pasted ♪ as Enter): such glyphs are not typed. The
// codes it stores as characters are: ^O and ^P (☼ ►), 28 to 31 (∟ ↔ ▲ ▼)
// and everything from the blank up.
bool typed_as_glyph(int code)
{
    return code >= 0x20 || code == 15 || code == 16 || (code >= 28 && code <= 31);
}

// Whether a string from the terminal's description is taken (see the header).
bool takes_terminal_string(const std::string& bytes)
{
    const bool escape_string = bytes.size() >= 2 && bytes.size() <= KeyDecoder::max_sequence
                               && static_cast<unsigned char>(bytes[0]) == esc;
    return escape_string || bytes == "\x7f";
}

// Alt with a letter that has a command: the PC keyboard's code for it.
int alt_letter(unsigned char b)
{
    switch (b) {
    case 'i': case 'I': return scan::AltI;
    case 's': case 'S': return scan::AltS;
    default: return scan::Unbound;
    }
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeyString> keys)
{
    for (KeyString& k : keys) {
        if (!takes_terminal_string(k.bytes) || k.codes.empty())
            continue;
        bool seen = false;
        for (const KeyString& t : terminal_keys)
            seen = seen || t.bytes == k.bytes;
        if (!seen)
            terminal_keys.push_back(std::move(k));
    }
}

void KeyDecoder::feed(std::string_view bytes, std::vector<int>& out)
{
    for (const char c : bytes)
        byte(static_cast<unsigned char>(c), out);
}

std::vector<int> KeyDecoder::feed(std::string_view bytes)
{
    std::vector<int> out;
    feed(bytes, out);
    return out;
}

std::vector<int> KeyDecoder::timeout()
{
    std::vector<int> out;
    timeout(out);
    return out;
}

void KeyDecoder::timeout(std::vector<int>& out)
{
    // A terminal string cut off is read by the built-in table, which then
    // times out as it would have.
    while (!held.empty())
        replay_held(out);
    switch (state) {
    case State::ground:
    case State::discard:
        break;
    case State::escape:
        out.push_back(27);
        break;
    case State::utf8:
        if (alt)
            unbound(out);
        break;
    case State::escape2:
    case State::csi:
    case State::ss3:
    case State::mouse:
        unbound(out);  // Alt+[ or Alt+O, or a sequence cut off
        break;
    }
    reset();
}

void KeyDecoder::reset()
{
    state = State::ground;
    alt = false;
    params.clear();
    utf8.clear();
    mouse_left = 0;
}

void KeyDecoder::unbound(std::vector<int>& out) { extended(out, scan::Unbound); }

// Every byte comes here first, the re-read ones too: the terminal's strings
// are looked at wherever a key may begin.
void KeyDecoder::byte(unsigned char b, std::vector<int>& out)
{
    if (!held.empty() || (state == State::ground && starts_terminal_key(b)))
        terminal_byte(b, out);
    else
        step(b, out);
}

bool KeyDecoder::starts_terminal_key(unsigned char b) const
{
    for (const KeyString& k : terminal_keys) {
        if (static_cast<unsigned char>(k.bytes[0]) == b)
            return true;
    }
    return false;
}

// Bytes are held while they begin one of the terminal's strings; a whole
// string is its key at once.
void KeyDecoder::terminal_byte(unsigned char b, std::vector<int>& out)
{
    held.push_back(static_cast<char>(b));
    bool longer = false;
    for (const KeyString& k : terminal_keys) {
        if (k.bytes == held) {
            out.insert(out.end(), k.codes.begin(), k.codes.end());
            held.clear();
            return;
        }
        longer = longer || k.bytes.starts_with(held);
    }
    if (!longer)
        replay_held(out);
}

// The held bytes begin none of the terminal's strings: the built-in table
// reads them. Its first byte opens a sequence there, so the terminal's
// strings are looked at again only once that sequence has ended.
void KeyDecoder::replay_held(std::vector<int>& out)
{
    const std::string bytes = std::move(held);
    held.clear();
    step(static_cast<unsigned char>(bytes[0]), out);
    for (size_t i = 1; i < bytes.size(); ++i)
        byte(static_cast<unsigned char>(bytes[i]), out);
}

// The built-in table.
void KeyDecoder::step(unsigned char b, std::vector<int>& out)
{
    switch (state) {
    case State::ground:
        ground(b, out);
        break;
    case State::escape:
        if (b == '[') {
            state = State::csi;
        } else if (b == 'O') {
            state = State::ss3;
        } else if (b == esc) {
            state = State::escape2;
        } else if (utf8_lead_length(b) > 1) {
            alt = true;  // Alt with a non-ASCII character: read it whole
            start_utf8(b);
        } else if (const int scan = alt_letter(b); scan != scan::Unbound) {
            extended(out, scan);
            reset();
        } else {
            unbound(out);  // Alt+key
            reset();
        }
        break;
    case State::escape2:
        if (b == '[' || b == 'O') {
            alt = true;  // Alt with a cursor or function key
            state = b == '[' ? State::csi : State::ss3;
        } else {
            unbound(out);  // Alt+Esc
            reset();
            byte(b, out);
        }
        break;
    case State::csi:
    case State::ss3:
    case State::discard:
        sequence_byte(b, out);
        break;
    case State::mouse:
        if (--mouse_left == 0) {
            unbound(out);
            reset();
        }
        break;
    case State::utf8:
        utf8_byte(b, out);
        break;
    }
}

void KeyDecoder::ground(unsigned char b, std::vector<int>& out)
{
    if (b == esc) {
        state = State::escape;
    } else if (b == 0x7F || b == 0x08) {
        out.push_back(8);  // Backspace, whichever byte the terminal sends
    } else if (b == 0) {
        unbound(out);  // Ctrl+Space: a lone 0 would start an extended key
    } else if (b < 0x80) {
        out.push_back(b);
    } else if (utf8_lead_length(b) > 1) {
        start_utf8(b);
    }
    // Other bytes from 0x80 up cannot start a UTF-8 character: ignored.
}

void KeyDecoder::start_utf8(unsigned char b)
{
    utf8.assign(1, static_cast<char>(b));
    state = State::utf8;
}

void KeyDecoder::utf8_byte(unsigned char b, std::vector<int>& out)
{
    if ((b & 0xC0) != 0x80) {
        // Cut off: the partial character goes, the byte starts afresh.
        const bool was_alt = alt;
        reset();
        if (was_alt)
            unbound(out);
        byte(b, out);
        return;
    }
    utf8.push_back(static_cast<char>(b));
    if (utf8.size() < utf8_lead_length(static_cast<unsigned char>(utf8[0])))
        return;
    const bool was_alt = alt;
    const Utf8Char c = utf8_at(utf8, 0);
    reset();
    if (was_alt) {
        unbound(out);
        return;
    }
    if (c.len == 0)
        return;  // overlong, a surrogate, or past U+10FFFF
    const int code = unicode_to_cp437(c.cp);
    if (typed_as_glyph(code))
        out.push_back(code);
}

void KeyDecoder::sequence_byte(unsigned char b, std::vector<int>& out)
{
    // ESC [ [ A .. E: the Linux console's F1-F5.
    const bool linux_marker = state == State::csi && params.empty() && b == '[';
    // rxvt ends Shift-modified keys with '$' (ESC [ 2 $), which is an
    // intermediate byte elsewhere: taken as the end, or the next key is lost.
    const bool rxvt_final = state == State::csi && b == '$';
    if ((b >= 0x40 && b <= 0x7E && !linux_marker) || rxvt_final) {
        if (state == State::discard) {
            reset();  // the end of a runaway sequence: dropped whole
        } else if (state == State::csi && params.empty() && b == 'M' && !alt) {
            state = State::mouse;  // X10 mouse report: three raw bytes follow
            mouse_left = 3;
        } else if (state == State::csi) {
            finish_csi(b, out);
        } else {
            finish_ss3(b, out);
        }
        return;
    }
    if ((b >= 0x20 && b <= 0x3F) || linux_marker) {
        if (state == State::discard)
            return;
        params.push_back(static_cast<char>(b));
        if (params.size() > max_sequence) {
            params.clear();
            state = State::discard;
        }
        return;
    }
    // A control byte or a byte from 0x7F up cuts the sequence off.
    const bool dropped = state == State::discard;
    reset();
    if (!dropped)
        unbound(out);
    byte(b, out);
}

void KeyDecoder::finish_csi(unsigned char final, std::vector<int>& out)
{
    const bool was_alt = alt;
    const std::string p = params;
    reset();
    std::vector<int> nums;
    if (was_alt) {
        unbound(out);
    } else if (p == "[") {
        extended(out, final >= 'A' && final <= 'E' ? scan::fkey(final - 'A' + 1) : scan::Unbound);
    } else if (!parse_numbers(p, nums)) {
        unbound(out);
    } else if (final == '~') {
        const bool plain = !nums.empty() && unmodified(nums, 1);
        extended(out, plain ? tilde_key(nums[0]) : scan::Unbound);
    } else {
        const bool plain = unmodified(nums, 1) && (nums.empty() || nums[0] <= 1);
        extended(out, plain ? letter_key(final) : scan::Unbound);
    }
}

void KeyDecoder::finish_ss3(unsigned char final, std::vector<int>& out)
{
    const bool was_alt = alt;
    const std::string p = params;
    reset();
    std::vector<int> nums;
    // Old terminals put the modifier alone after ESC O (ESC O 5 P).
    const bool plain = parse_numbers(p, nums) && (nums.empty() || nums.back() <= 1);
    if (was_alt || !plain) {
        unbound(out);
        return;
    }
    if (const int c = keypad_char(final); c >= 0)
        out.push_back(c);
    else
        extended(out, letter_key(final));
}

}  // namespace tap
