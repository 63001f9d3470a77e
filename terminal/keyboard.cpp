#include "terminal/keyboard.h"

#include <optional>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace tap {

namespace {

constexpr unsigned char esc = 0x1B;

// The numbers of a sequence's parameters, read without allocating.
struct Numbers {
    std::array<int, 8> n{};
    size_t count = 0;

    int operator[](size_t i) const { return i < count ? n[i] : 0; }
};

// Parameters made only of digits and ';' split into numbers (an empty field
// is 0); anything else (private markers, sub-parameters, intermediates), or
// more numbers than a key has, means a sequence we have no key for.
bool parse_numbers(std::string_view params, Numbers& nums)
{
    nums.count = 0;
    if (params.empty())
        return true;
    int n = 0;
    for (const char c : params) {
        if (c == ';') {
            if (nums.count == nums.n.size() - 1)
                return false;
            nums.n[nums.count++] = n;
            n = 0;
        } else if (c >= '0' && c <= '9') {
            n = n < 10000 ? n * 10 + (c - '0') : n;
        } else {
            return false;
        }
    }
    nums.n[nums.count++] = n;
    return true;
}

// xterm's modifier parameter: 1 plus bits for Shift 1, Alt 2, Ctrl 4 and
// Meta 8 (read as Alt); the bits above are modifiers we do not name. 1 (or
// none) is no modifier.
std::uint8_t xterm_mods(int param)
{
    if (param <= 1)
        return 0;
    const int bits = param - 1;
    std::uint8_t mods = 0;
    if (bits & 1)
        mods |= mod::shift;
    if (bits & (2 | 8))
        mods |= mod::alt;
    if (bits & 4)
        mods |= mod::ctrl;
    if (bits & ~15)
        mods |= mod::other;
    return mods;
}

// The final letter of a cursor or function key, as CSI and SS3 send it.
std::optional<KeyName> letter_key(unsigned char final)
{
    switch (final) {
    case 'A': return KeyName::up;
    case 'B': return KeyName::down;
    case 'C': return KeyName::right;
    case 'D': return KeyName::left;
    case 'H': return KeyName::home;
    case 'F': return KeyName::end;
    case 'P': return KeyName::f1;
    case 'Q': return KeyName::f2;
    case 'R': return KeyName::f3;
    case 'S': return KeyName::f4;
    case 'E': return KeyName::keypad5;
    default: return std::nullopt;  // focus (I, O) and others
    }
}

// rxvt's cursor keys with Shift (ESC [ a) or Ctrl (ESC O a).
std::optional<KeyName> rxvt_arrow(unsigned char final)
{
    switch (final) {
    case 'a': return KeyName::up;
    case 'b': return KeyName::down;
    case 'c': return KeyName::right;
    case 'd': return KeyName::left;
    default: return std::nullopt;
    }
}

// Keys of the keypad in application mode (ESC O p .. y and friends): the
// character printed on the key; -1 when the final is not one of them.
int keypad_char(unsigned char final)
{
    if (final >= 'p' && final <= 'y')
        return '0' + (final - 'p');
    switch (final) {
    case 'M': return keycode::enter;
    case 'I': return keycode::tab;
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

// An ASCII byte as a key: Backspace whichever byte the terminal sends for it,
// and Ctrl+Space as NUL (a lone 0 would start a DOS extended key).
Key ascii_key(unsigned char b, std::uint8_t mods)
{
    if (b == 0x7F || b == 0x08)
        return Key::character(keycode::backspace, mods);
    if (b == 0)
        return Key::character(' ', mods | mod::ctrl);
    return Key::character(b, mods);
}

// Whether a string from the terminal's description is taken (see the header).
bool takes_terminal_string(const KeyString& k)
{
    const bool escape_string = k.bytes.size() >= 2 && k.bytes.size() <= KeyDecoder::max_sequence
                               && static_cast<unsigned char>(k.bytes[0]) == esc;
    return (escape_string || k.bytes == "\x7f") && k.key.kind != Key::Kind::other;
}

// The mouse event of a report's button code: the button, Shift 4, Alt 8,
// Ctrl 16, motion 32, the wheel 64, the buttons past the wheel 128.
Key mouse_key(int code, bool release, int x, int y, bool pixels)
{
    Mouse m;
    const int low = code & 3;
    if (code & 128)
        m.button = static_cast<MouseButton>(static_cast<int>(MouseButton::button8) + low);
    else if (code & 64)
        m.button = static_cast<MouseButton>(static_cast<int>(MouseButton::wheel_up) + low);
    else
        m.button = static_cast<MouseButton>(low);  // left, middle, right, none
    if (release)
        m.action = MouseAction::release;
    else if ((code & 32) && !m.wheel())
        m.action = m.button == MouseButton::none ? MouseAction::move : MouseAction::drag;
    else
        m.action = MouseAction::press;
    m.pixels = pixels;
    m.x = x;
    m.y = y;
    std::uint8_t mods = 0;
    if (code & 4)
        mods |= mod::shift;
    if (code & 8)
        mods |= mod::alt;
    if (code & 16)
        mods |= mod::ctrl;
    return Key::mouse_event(m, mods);
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeyString> keys, ShiftedFkeys shifted_fkeys) : shifted(shifted_fkeys)
{
    for (KeyString& k : keys) {
        if (!takes_terminal_string(k))
            continue;
        bool seen = false;
        for (const KeyString& t : terminal_keys)
            seen = seen || t.bytes == k.bytes;
        if (!seen)
            terminal_keys.push_back(std::move(k));
    }
}

void KeyDecoder::feed(std::string_view bytes, std::vector<Key>& out)
{
    for (const char c : bytes)
        byte(static_cast<unsigned char>(c), out);
}

std::vector<Key> KeyDecoder::feed(std::string_view bytes)
{
    std::vector<Key> out;
    feed(bytes, out);
    return out;
}

std::vector<Key> KeyDecoder::timeout()
{
    std::vector<Key> out;
    timeout(out);
    return out;
}

void KeyDecoder::timeout(std::vector<Key>& out)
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
        out.push_back(Key::character(keycode::esc));
        break;
    case State::escape2:
        out.push_back(Key::character(keycode::esc, mod::alt));
        break;
    case State::utf8:
        if (alt)
            out.push_back(Key::unknown());
        break;
    case State::csi:
    case State::ss3:
    case State::mouse:
        out.push_back(Key::unknown());  // Alt+[ or Alt+O, or a sequence cut off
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
    report_bytes = 0;
}

// Every byte comes here first, the re-read ones too: the terminal's strings
// are looked at wherever a key may begin.
void KeyDecoder::byte(unsigned char b, std::vector<Key>& out)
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
void KeyDecoder::terminal_byte(unsigned char b, std::vector<Key>& out)
{
    held.push_back(static_cast<char>(b));
    bool longer = false;
    for (const KeyString& k : terminal_keys) {
        if (k.bytes == held) {
            out.push_back(k.key);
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
void KeyDecoder::replay_held(std::vector<Key>& out)
{
    const std::string bytes = std::move(held);
    held.clear();
    step(static_cast<unsigned char>(bytes[0]), out);
    for (size_t i = 1; i < bytes.size(); ++i)
        byte(static_cast<unsigned char>(bytes[i]), out);
}

// The built-in table.
void KeyDecoder::step(unsigned char b, std::vector<Key>& out)
{
    switch (state) {
    case State::ground:
        ground(b, out);
        break;
    case State::escape:
        escape(b, out);
        break;
    case State::escape2:
        if (b == '[' || b == 'O') {
            alt = true;  // Alt with a cursor or function key
            state = b == '[' ? State::csi : State::ss3;
        } else {
            out.push_back(Key::character(keycode::esc, mod::alt));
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
        mouse_byte(b, out);
        break;
    case State::utf8:
        utf8_byte(b, out);
        break;
    }
}

void KeyDecoder::ground(unsigned char b, std::vector<Key>& out)
{
    if (b == esc)
        state = State::escape;
    else if (b < 0x80)
        out.push_back(ascii_key(b, 0));
    else if (utf8_lead_length(b) > 1)
        start_utf8(b);
    // Other bytes from 0x80 up cannot start a UTF-8 character: ignored.
}

// The byte after an Esc: a sequence, or Alt with a key.
void KeyDecoder::escape(unsigned char b, std::vector<Key>& out)
{
    if (b == '[') {
        state = State::csi;
    } else if (b == 'O') {
        state = State::ss3;
    } else if (b == esc) {
        state = State::escape2;
    } else if (utf8_lead_length(b) > 1) {
        alt = true;  // Alt with a non-ASCII character: read it whole
        start_utf8(b);
    } else {
        out.push_back(b < 0x80 ? ascii_key(b, mod::alt) : Key::unknown());
        reset();
    }
}

void KeyDecoder::start_utf8(unsigned char b)
{
    utf8.assign(1, static_cast<char>(b));
    state = State::utf8;
}

void KeyDecoder::utf8_byte(unsigned char b, std::vector<Key>& out)
{
    if ((b & 0xC0) != 0x80) {
        // Cut off: the partial character goes, the byte starts afresh.
        const bool was_alt = alt;
        reset();
        if (was_alt)
            out.push_back(Key::unknown());
        byte(b, out);
        return;
    }
    utf8.push_back(static_cast<char>(b));
    if (utf8.size() < utf8_lead_length(static_cast<unsigned char>(utf8[0])))
        return;
    const bool was_alt = alt;
    const Utf8Char c = utf8_at(utf8, 0);
    reset();
    // overlong, a surrogate, or past U+10FFFF: no character
    const int code = c.len == 0 ? -1 : unicode_to_cp437(c.cp);
    if (code >= 0 && typed_as_glyph(code))
        out.push_back(Key::character(static_cast<unsigned char>(code), was_alt ? mod::alt : 0));
    else if (was_alt)
        out.push_back(Key::unknown());
}

void KeyDecoder::sequence_byte(unsigned char b, std::vector<Key>& out)
{
    // ESC [ [ A .. E: the Linux console's F1-F5.
    const bool linux_marker = state == State::csi && params.empty() && b == '[';
    // rxvt ends Shift-modified keys with '$' (ESC [ 2 $), which is an
    // intermediate byte elsewhere: taken as the end, or the next key is lost.
    // A private marker ('?') first: '$' is an intermediate, as in a mode report.
    const bool rxvt_final = state == State::csi && b == '$' && !params.starts_with('?');
    if ((b >= 0x40 && b <= 0x7E && !linux_marker) || rxvt_final) {
        if (state == State::discard) {
            reset();  // the end of a runaway sequence: dropped whole
        } else if (state == State::csi && b == 'y' && !alt && take_mode_report()) {
            reset();
            out.push_back(Key::unknown());  // a report, no key
        } else if (state == State::csi && params.empty() && b == 'M' && !alt) {
            state = State::mouse;  // X10 mouse report: three raw bytes follow
            report_bytes = 0;
        } else {
            finish(state == State::csi ? csi_key(b) : ss3_key(b), out);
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
        out.push_back(Key::unknown());
    byte(b, out);
}

// The three bytes of an X10 report: button code, column and row, each plus 32.
void KeyDecoder::mouse_byte(unsigned char b, std::vector<Key>& out)
{
    report[report_bytes++] = b;
    if (report_bytes < report.size())
        return;
    const int code = report[0] - 32;
    const int x = report[1] > 32 ? report[1] - 32 : 0;
    const int y = report[2] > 32 ? report[2] - 32 : 0;
    reset();
    // Button 3 is X10's release, which does not say of which button.
    const bool release = code >= 0 && (code & (3 | 64 | 128)) == 3 && !(code & 32);
    out.push_back(code < 0 ? Key::unknown() : mouse_key(code, release, x, y, false));
}

// ESC [ ? mode ; value $ y: the terminal's answer to a DECRQM question.
bool KeyDecoder::take_mode_report()
{
    const std::string_view p = params;
    if (!p.starts_with('?') || !p.ends_with('$'))
        return false;
    Numbers nums;
    if (!parse_numbers(p.substr(1, p.size() - 2), nums) || nums.count != 2)
        return false;
    report_mode = nums[0];
    report_value = nums[1];
    return true;
}

std::optional<int> KeyDecoder::mode_report(int mode)
{
    if (report_mode != mode)
        return std::nullopt;
    report_mode = -1;
    return report_value;
}

// A sequence ended: its key (with Alt when Esc came twice) goes out.
void KeyDecoder::finish(const Key& k, std::vector<Key>& out)
{
    const bool was_alt = alt;
    reset();
    if (!was_alt || k.kind == Key::Kind::named)
        out.push_back(was_alt ? Key::named(k.name, k.mods | mod::alt) : k);
    else
        out.push_back(Key::unknown());  // Alt with a keypad key, a report or a mouse event
}

Key KeyDecoder::csi_key(unsigned char final) const
{
    if (params == "[")  // the Linux console's F1-F5
        return final >= 'A' && final <= 'E' ? Key::named(fkey_name(final - 'A' + 1)) : Key::unknown();
    if (params.starts_with('<'))
        return sgr_mouse(final);
    Numbers nums;
    if (!parse_numbers(params, nums))
        return Key::unknown();
    switch (final) {
    case '~': return nums.count == 0 || nums.count > 2 ? Key::unknown() : tilde_key(nums[0], xterm_mods(nums[1]));
    case '$': return nums.count == 1 ? tilde_key(nums[0], mod::shift) : Key::unknown();  // rxvt's Shift
    case '^': return nums.count == 1 ? tilde_key(nums[0], mod::ctrl) : Key::unknown();   // Ctrl
    case '@': return nums.count == 1 ? tilde_key(nums[0], mod::ctrl | mod::shift) : Key::unknown();
    case 'Z': return nums.count == 0 ? Key::character(keycode::tab, mod::shift) : Key::unknown();  // back tab
    case 'G': return nums.count == 0 ? Key::named(KeyName::keypad5) : Key::unknown();  // the Linux console's
    default: break;
    }
    if (const auto arrow = rxvt_arrow(final); arrow && nums.count == 0)
        return Key::named(*arrow, mod::shift);
    // Plain (ESC [ A), or with a modifier after a 1 (ESC [ 1 ; 5 A).
    const auto name = letter_key(final);
    if (!name || nums.count > 2 || nums[0] > 1)
        return Key::unknown();
    return Key::named(*name, xterm_mods(nums[1]));
}

Key KeyDecoder::ss3_key(unsigned char final) const
{
    Numbers nums;
    if (!parse_numbers(params, nums))
        return Key::unknown();
    // Old terminals put the modifier alone after ESC O (ESC O 5 P).
    const std::uint8_t mods = nums.count == 0 ? 0 : xterm_mods(nums[nums.count - 1]);
    if (const auto arrow = rxvt_arrow(final))
        return Key::named(*arrow, mods | mod::ctrl);
    if (const int c = keypad_char(final); c >= 0)
        return Key::character(static_cast<unsigned char>(c), mods);
    const auto name = letter_key(final);
    return name ? Key::named(*name, mods) : Key::unknown();
}

// ESC [ n ~ keys, and rxvt's ESC [ n $ (^, @) with the modifiers given.
Key KeyDecoder::tilde_key(int code, std::uint8_t mods) const
{
    const auto key = [mods](KeyName n, std::uint8_t more = 0) { return Key::named(n, mods | more); };
    switch (code) {
    case 1: case 7: return key(KeyName::home);
    case 2: return key(KeyName::ins);
    case 3: return key(KeyName::del);
    case 4: case 8: return key(KeyName::end);
    case 5: return key(KeyName::pgup);
    case 6: return key(KeyName::pgdn);
    case 11: case 12: case 13: case 14: case 15: return key(fkey_name(code - 10));
    case 17: case 18: case 19: case 20: case 21: return key(fkey_name(code - 11));
    case 23: case 24: return key(fkey_name(code - 12));  // F11, F12
    default: break;
    }
    // The VT220's F13 to F20: shifted function keys.
    static constexpr std::array<int, 8> vt220 = {25, 26, 28, 29, 31, 32, 33, 34};
    for (size_t i = 0; i < vt220.size(); ++i) {
        if (vt220[i] == code)
            return key(fkey_name(static_cast<int>(i) + (shifted == ShiftedFkeys::from_f1 ? 1 : 3)), mod::shift);
    }
    return Key::unknown();  // paste markers, codes of no key
}

// ESC [ < code ; x ; y M (a press or motion) or m (a release).
Key KeyDecoder::sgr_mouse(unsigned char final) const
{
    Numbers nums;
    if ((final != 'M' && final != 'm') || !parse_numbers(std::string_view(params).substr(1), nums) || nums.count != 3)
        return Key::unknown();
    return mouse_key(nums[0], final == 'm', nums[1], nums[2], pixels);
}

}  // namespace tap
