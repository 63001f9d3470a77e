// The key decoder: terminal bytes (and the escape delay passing) to keys.
#include "terminal/keyboard.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"
#include "tests/support/key_print.h"

namespace tap {
namespace {

// One step of input: bytes as one read, or the escape delay passing.
struct Step {
    // The bytes go to the decoder in one feed() call, so a key cut between two reads is written as
    // two steps. They are ignored when delay is set, since decode() looks at delay first.
    std::string bytes;
    bool delay = false;
};
// Stands between other steps wherever the test needs the delay to run out. Without it, consecutive
// B steps are reads that follow each other in time, and a half-read key carries over from one to
// the next.
const Step T{"", true};
// The argument is built from a literal up to its first zero byte, so input holding a NUL has to be
// passed as std::string(1, '\0') instead of being written inside the literal.
Step B(std::string s) { return {std::move(s), false}; }

// One row of a table test. The name is only printed on failure, to tell which row of the table
// went wrong.
struct Case {
    const char* name;
    std::vector<Step> input;
    // The whole list is compared in order, so a key too many fails as surely as one missing. An
    // empty list says that the input must give nothing at all, not even an unknown key.
    std::vector<Key> keys;
};

constexpr std::uint8_t Shift = mod::shift, Alt = mod::alt, Ctrl = mod::ctrl;

// Taking unsigned char keeps codes above 127 positive: 0x82 stays 130 where a signed char would
// make it negative.
Key C(unsigned char c, std::uint8_t mods = 0) { return Key::character(c, mods); }
Key N(KeyName n, std::uint8_t mods = 0) { return Key::named(n, mods); }
Key F(int n, std::uint8_t mods = 0) { return Key::named(fkey_name(n), mods); }
// The key expected where the decoder has used up a sequence but has no key for it. It differs from
// no key at all: a row expecting {U, C('a')} also proves that the sequence's bytes were not typed
// as text.
const Key U = Key::unknown();

// The place is given as the report writes it, with no shift to zero: the column 10 and row 5 of
// ESC [ < 0 ; 10 ; 5 M are x 10 and y 5. With pixels set, the same two numbers are pixel
// positions.
Key M(MouseButton b, MouseAction a, int x, int y, std::uint8_t mods = 0, bool pixels = false)
{
    Mouse m;
    m.button = b;
    m.action = a;
    m.x = x;
    m.y = y;
    m.pixels = pixels;
    return Key::mouse_event(m, mods);
}

// Each byte typed as a key.
std::vector<Key> chars(std::string_view s)
{
    std::vector<Key> out;
    // Goes byte by byte without decoding UTF-8, so it suits ASCII and control codes only. The cast
    // keeps a byte above 127 from turning negative where char is signed.
    for (const char c : s)
        out.push_back(C(static_cast<unsigned char>(c)));
    return out;
}

// Needed where unknown keys and typed text mix in one expected list: {U}, chars("hi") and {U}
// become the four keys U, h, i, U.
std::vector<Key> cat(std::initializer_list<std::vector<Key>> parts)
{
    std::vector<Key> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The decoder is taken by value on purpose. Each call works on its own copy, so settings made
// beforehand are kept while half-read bytes from one case cannot leak into the next.
std::vector<Key> decode(KeyDecoder d, const std::vector<Step>& input)
{
    std::vector<Key> out;
    for (const Step& s : input) {
        // Both calls append to the same list, which keeps the keys in the order they were decoded,
        // whether bytes or the delay completed them.
        if (s.delay)
            d.timeout(out);
        else
            d.feed(s.bytes, out);
    }
    return out;
}

// Every case starts from a copy of the decoder passed in, so the order of the rows does not
// matter. A decoder with special settings is prepared once by the test and handed over here.
void run(const std::vector<Case>& cases, const KeyDecoder& decoder = KeyDecoder())
{
    for (const Case& c : cases)
        EXPECT_EQ(decode(decoder, c.input), c.keys) << c.name;
}

// For terminals that describe their own key strings: builds one decoder knowing them and runs the
// cases through the overload above.
void run(const std::vector<Case>& cases, const std::vector<KeyString>& terminal_keys)
{
    run(cases, KeyDecoder(terminal_keys));
}

TEST(KeyDecoder, PlainAndControlBytes)
{
    // A zero byte must come out as a blank with Ctrl, never as character 0, which well_formed()
    // rejects. DEL and ^H both give Backspace here because no terminal strings are set;
    // cons25_keys below makes DEL the Delete key.
    run({
        {"letters", {B("aZ~ ")}, chars("aZ~ ")},
        {"Ctrl+A", {B("\x01")}, {C(ctrl('A'))}},
        {"Ctrl+Z", {B("\x1a")}, {C(ctrl('Z'))}},
        {"^S ^Q ^C ^Y ^V ^O arrive", {B("\x13\x11\x03\x19\x16\x0f")}, chars("\x13\x11\x03\x19\x16\x0f")},
        {"Ctrl+backslash", {B("\x1c")}, {C(28)}},
        {"Enter", {B("\r")}, {C(keycode::enter)}},
        {"Tab", {B("\t")}, {C(keycode::tab)}},
        {"Backspace as DEL", {B("\x7f")}, {C(keycode::backspace)}},
        {"Backspace as ^H", {B("\x08")}, {C(keycode::backspace)}},
        {"Ctrl+Space is no half extended key", {B(std::string(1, '\0'))}, {C(' ', Ctrl)}},
    });
}

TEST(KeyDecoder, EscapeAndAlt)
{
    // A lone ESC may be the key or the start of a longer sequence, and only the delay settles it.
    // So ESC ESC followed by the delay is one Alt+Esc, while a delay after each ESC gives two Esc
    // keys. ESC [ and ESC O open sequences, so when the delay cuts them they become unknown and
    // not Alt with a character. Literals are split, as in "\x1b" "a", because a hex escape would
    // otherwise swallow the letter as another hex digit.
    run({
        {"Esc waits for the delay", {B("\x1b")}, {}},
        {"Esc after the delay", {B("\x1b"), T}, {C(keycode::esc)}},
        {"Esc, delay, then a key", {B("\x1b"), T, B("a")}, {C(keycode::esc), C('a')}},
        {"two Escs apart", {B("\x1b"), T, B("\x1b"), T}, {C(keycode::esc), C(keycode::esc)}},
        {"Alt+a", {B("\x1b" "a")}, {C('a', Alt)}},
        {"Alt+Enter", {B("\x1b\r")}, {C(keycode::enter, Alt)}},
        {"Alt+Backspace", {B("\x1b\x7f")}, {C(keycode::backspace, Alt)}},
        {"Alt+letter then a letter", {B("\x1b" "ab")}, {C('a', Alt), C('b')}},
        {"Alt+non-ASCII read whole", {B("\x1b\xc3\xa9" "a")}, {C(0x82, Alt), C('a')}},
        {"Alt+Esc", {B("\x1b\x1b"), T}, {C(keycode::esc, Alt)}},
        {"Alt+Esc then a key", {B("\x1b\x1b" "a")}, {C(keycode::esc, Alt), C('a')}},
        {"Alt+Up (ESC prefix)", {B("\x1b\x1b[A")}, {N(KeyName::up, Alt)}},
        {"Alt+F1 (ESC prefix)", {B("\x1b\x1bOP")}, {F(1, Alt)}},
        {"Alt+[", {B("\x1b["), T}, {U}},
        {"Alt+O", {B("\x1bO"), T}, {U}},
        {"Timeout with nothing pending", {T, B("a"), T}, {C('a')}},
    });
}

TEST(KeyDecoder, AltLettersWithACommand)
{
    run({
        {"Alt+i", {B("\x1b" "i")}, {C('i', Alt)}},
        {"Alt+I", {B("\x1b" "I")}, {C('I', Alt)}},
        {"Alt+s", {B("\x1b" "s")}, {C('s', Alt)}},
        {"Alt+S then a letter", {B("\x1b" "S" "x")}, {C('S', Alt), C('x')}},
        {"Alt+j", {B("\x1b" "j")}, {C('j', Alt)}},
    });
}

// Alt with any character, as terminals send it: Esc, then the character.
TEST(KeyDecoder, AltWithCharacters)
{
    // A character that cannot be typed gives an unknown key after Esc, whereas the same bytes
    // without Esc give nothing, as the UTF-8 cases below show. Either way the bytes are used up
    // and the following a is read normally. For a glyph that exists, E2 96 91 is U+2591, which is
    // 0xB0 in code page 437.
    run({
        {"Alt+digits", {B("\x1b" "1" "\x1b" "0")}, {C('1', Alt), C('0', Alt)}},
        {"Alt+, and Alt+.", {B("\x1b,\x1b.")}, {C(',', Alt), C('.', Alt)}},
        {"Alt+letters of commands", {B("\x1bt\x1bR\x1bp\x1b" "B")}, {C('t', Alt), C('R', Alt), C('p', Alt), C('B', Alt)}},
        {"Alt+P is no device control string", {B("\x1bP" "a")}, {C('P', Alt), C('a')}},
        {"Ctrl+Alt+a", {B("\x1b" "\x01")}, {C(ctrl('A'), Alt)}},
        {"Ctrl+Alt+Space", {B("\x1b" + std::string(1, '\0'))}, {C(' ', Ctrl | Alt)}},
        {"Alt+box glyph", {B("\x1b\xe2\x96\x91")}, {C(0xB0, Alt)}},
        {"Alt+a glyph CP437 lacks", {B("\x1b\xe2\x82\xac" "a")}, {U, C('a')}},
        {"Alt+a glyph of a command code", {B("\x1b\xe2\x99\xaa" "a")}, {U, C('a')}},
        {"Alt+a byte that starts nothing", {B("\x1b" "\x80" "a")}, {U, C('a')}},
        {"Alt+a cut-off glyph", {B("\x1b\xe2\x96"), T, B("a")}, {U, C('a')}},
        {"Alt+a glyph cut off by a letter", {B("\x1b\xe2" "a")}, {U, C('a')}},
    });
}

TEST(KeyDecoder, FunctionKeys)
{
    // The numbers before ~ have gaps: 11 to 15 are F1 to F5, 17 to 21 are F6 to F10, then come 23
    // and 24. Subtracting 10 would therefore be wrong from F6 on, and 16 must stay unknown. In ESC
    // [ 15 ; 5 ~ the first number picks F5 and the second, less 1, is the Ctrl bit.
    run({
        {"F1-F4 SS3", {B("\x1bOP\x1bOQ\x1bOR\x1bOS")}, {F(1), F(2), F(3), F(4)}},
        {"F1-F5 CSI", {B("\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~")}, {F(1), F(2), F(3), F(4), F(5)}},
        {"F6-F10 CSI", {B("\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~")}, {F(6), F(7), F(8), F(9), F(10)}},
        {"F1, F5 Linux console", {B("\x1b[[A\x1b[[E")}, {F(1), F(5)}},
        {"F1-F4 CSI without modifier", {B("\x1b[P\x1b[1;1S")}, {F(1), F(4)}},
        {"F11", {B("\x1b[23~")}, {F(11)}},
        {"F12", {B("\x1b[24~")}, {F(12)}},
        {"Shift+F1", {B("\x1b[1;2P")}, {F(1, Shift)}},
        {"Ctrl+F5", {B("\x1b[15;5~")}, {F(5, Ctrl)}},
        {"Shift+F1, old form", {B("\x1bO2P")}, {F(1, Shift)}},
        {"no F16 (code 16)", {B("\x1b[16~")}, {U}},
    });
}

TEST(KeyDecoder, CursorAndEditingKeys)
{
    const Key home = N(KeyName::home), end = N(KeyName::end);
    // Many forms lead to one key, since terminals disagree on them. A modifier parameter of 1
    // means none, so ESC [ 1 ; 1 A is plain Up. In the keypad's ESC O form the letters p to y
    // stand for 0 to 9. The last row shows that reads alone never end a sequence; only the delay
    // does.
    run({
        {"Home forms", {B("\x1b[H\x1b[1~\x1bOH\x1b[7~")}, {home, home, home, home}},
        {"End forms", {B("\x1b[F\x1b[4~\x1bOF\x1b[8~")}, {end, end, end, end}},
        {"arrows CSI", {B("\x1b[A\x1b[B\x1b[C\x1b[D")},
         {N(KeyName::up), N(KeyName::down), N(KeyName::right), N(KeyName::left)}},
        {"arrows SS3", {B("\x1bOA\x1bOB\x1bOC\x1bOD")},
         {N(KeyName::up), N(KeyName::down), N(KeyName::right), N(KeyName::left)}},
        {"arrow with modifier 1", {B("\x1b[1;1A")}, {N(KeyName::up)}},
        {"PgUp PgDn Ins Del", {B("\x1b[5~\x1b[6~\x1b[2~\x1b[3~")},
         {N(KeyName::pgup), N(KeyName::pgdn), N(KeyName::ins), N(KeyName::del)}},
        {"Shift+Up", {B("\x1b[1;2A")}, {N(KeyName::up, Shift)}},
        {"Ctrl+Right", {B("\x1b[1;5C")}, {N(KeyName::right, Ctrl)}},
        {"Ctrl+Del", {B("\x1b[3;5~")}, {N(KeyName::del, Ctrl)}},
        {"Ctrl+Up, old SS3 form", {B("\x1bO5A")}, {N(KeyName::up, Ctrl)}},
        {"keypad 5 CSI", {B("\x1b[E")}, {N(KeyName::keypad5)}},
        {"keypad 5 SS3", {B("\x1bOE")}, {N(KeyName::keypad5)}},
        {"back tab", {B("\x1b[Z")}, {C(keycode::tab, Shift)}},
        {"application keypad", {B("\x1bOM\x1bOp\x1bOy\x1bOk\x1bOm")}, {C(keycode::enter), C('0'), C('9'), C('+'), C('-')}},
        {"a sequence split across reads", {B("\x1b"), B("["), B("A")}, {N(KeyName::up)}},
    });
}

// xterm's modified keys: a parameter of 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
TEST(KeyDecoder, XtermModifiedKeys)
{
    // Take 1 from the parameter and read the rest as bits: 6 gives 5, which is Shift 1 plus Ctrl
    // 4. 9 gives 8, Meta, reported as Alt. 17 and 65 leave 16 and 64, which become mod::other so
    // that the key is not mistaken for a plain arrow. An Esc prefix adds Alt to what the parameter
    // says. Before a letter the first number has to be 1 and no third may follow, or the key is
    // unknown.
    run({
        {"every modifier on an arrow", {B("\x1b[1;2A\x1b[1;3A\x1b[1;4A\x1b[1;5A\x1b[1;6A\x1b[1;7A\x1b[1;8A")},
         {N(KeyName::up, Shift), N(KeyName::up, Alt), N(KeyName::up, Shift | Alt), N(KeyName::up, Ctrl),
          N(KeyName::up, Shift | Ctrl), N(KeyName::up, Alt | Ctrl), N(KeyName::up, Shift | Alt | Ctrl)}},
        {"Shift+arrows", {B("\x1b[1;2B\x1b[1;2C\x1b[1;2D")},
         {N(KeyName::down, Shift), N(KeyName::right, Shift), N(KeyName::left, Shift)}},
        {"Meta is Alt", {B("\x1b[1;9C")}, {N(KeyName::right, Alt)}},
        {"modifiers beyond these", {B("\x1b[1;17A\x1b[1;65D")}, {N(KeyName::up, mod::other), N(KeyName::left, mod::other)}},
        {"Home and End", {B("\x1b[1;5H\x1b[1;2F")}, {N(KeyName::home, Ctrl), N(KeyName::end, Shift)}},
        {"editing keys", {B("\x1b[2;2~\x1b[3;3~\x1b[5;5~\x1b[6;6~")},
         {N(KeyName::ins, Shift), N(KeyName::del, Alt), N(KeyName::pgup, Ctrl), N(KeyName::pgdn, Shift | Ctrl)}},
        {"F1-F4", {B("\x1b[1;2P\x1b[1;3Q\x1b[1;5R\x1b[1;2S")}, {F(1, Shift), F(2, Alt), F(3, Ctrl), F(4, Shift)}},
        {"F5-F12", {B("\x1b[15;2~\x1b[17;3~\x1b[21;5~\x1b[23;2~\x1b[24;6~")},
         {F(5, Shift), F(6, Alt), F(10, Ctrl), F(11, Shift), F(12, Shift | Ctrl)}},
        {"the old SS3 form", {B("\x1bO2S\x1bO3P\x1bO5C")}, {F(4, Shift), F(1, Alt), N(KeyName::right, Ctrl)}},
        {"keypad 5 with Shift", {B("\x1b[1;2E")}, {N(KeyName::keypad5, Shift)}},
        {"Alt by the Esc prefix too", {B("\x1b\x1b[1;5D")}, {N(KeyName::left, Alt | Ctrl)}},
        {"split across reads", {B("\x1b[1"), B(";"), B("2"), B("Q")}, {F(2, Shift)}},
        {"a first number other than 1", {B("\x1b[2;2A")}, {U}},
        {"three numbers", {B("\x1b[1;2;3A")}, {U}},
        {"xterm's other keys form", {B("\x1b[27;5;9~")}, {U}},
    });
}

// rxvt: Shift arrows end in a small letter, Ctrl arrows are SS3 with one;
// Shift, Ctrl and both end the editing and function keys with $, ^ and @.
TEST(KeyDecoder, RxvtModifiedKeys)
{
    // In the general form of these sequences $ is an intermediate byte with a final byte still to
    // come. Here it has to end the key itself, or the next key typed would be swallowed as that
    // final byte. It names a key only after exactly one number: with none or two the sequence
    // still ends there, but as an unknown key.
    run({
        {"Shift+arrows", {B("\x1b[a\x1b[b\x1b[c\x1b[d")},
         {N(KeyName::up, Shift), N(KeyName::down, Shift), N(KeyName::right, Shift), N(KeyName::left, Shift)}},
        {"Ctrl+arrows", {B("\x1bOa\x1bOb\x1bOc\x1bOd")},
         {N(KeyName::up, Ctrl), N(KeyName::down, Ctrl), N(KeyName::right, Ctrl), N(KeyName::left, Ctrl)}},
        {"Shift+editing keys", {B("\x1b[2$\x1b[3$\x1b[5$\x1b[6$\x1b[7$\x1b[8$")},
         {N(KeyName::ins, Shift), N(KeyName::del, Shift), N(KeyName::pgup, Shift), N(KeyName::pgdn, Shift),
          N(KeyName::home, Shift), N(KeyName::end, Shift)}},
        {"Ctrl+editing keys", {B("\x1b[2^\x1b[3^\x1b[7^\x1b[8^")},
         {N(KeyName::ins, Ctrl), N(KeyName::del, Ctrl), N(KeyName::home, Ctrl), N(KeyName::end, Ctrl)}},
        {"Ctrl+Shift", {B("\x1b[3@\x1b[5@")}, {N(KeyName::del, Ctrl | Shift), N(KeyName::pgup, Ctrl | Shift)}},
        {"Ctrl+F-keys", {B("\x1b[11^\x1b[21^")}, {F(1, Ctrl), F(10, Ctrl)}},
        {"Alt+Shift+Up", {B("\x1b\x1b[a")}, {N(KeyName::up, Alt | Shift)}},
        {"Alt+Ctrl+Up", {B("\x1b\x1bOa")}, {N(KeyName::up, Alt | Ctrl)}},
        {"$ ends the key: the next one is read", {B("\x1b[2$a")}, {N(KeyName::ins, Shift), C('a')}},
        {"$ with no number", {B("\x1b[$")}, {U}},
        {"$ with two numbers", {B("\x1b[2;2$")}, {U}},
    });
}

// ESC [ 25 ~ to ESC [ 34 ~, the VT220's F13-F20, are shifted function keys:
// from Shift-F1 on in the Linux console, from Shift-F3 on in rxvt.
TEST(KeyDecoder, ShiftedFunctionKeysAsTheLinuxConsoleSendsThem)
{
    // The default decoder counts from Shift+F1: 25 and 26 are F1 and F2, 28 and 29 are F3 and F4,
    // 31 to 34 are F5 to F8. 27 and 30 are gaps in the numbering and must not shift the keys after
    // them.
    run({
        {"Shift+F1-F4", {B("\x1b[25~\x1b[26~\x1b[28~\x1b[29~")}, {F(1, Shift), F(2, Shift), F(3, Shift), F(4, Shift)}},
        {"Shift+F5-F8", {B("\x1b[31~\x1b[32~\x1b[33~\x1b[34~")}, {F(5, Shift), F(6, Shift), F(7, Shift), F(8, Shift)}},
        {"F11 and F12 stay", {B("\x1b[23~\x1b[24~")}, {F(11), F(12)}},
        {"the codes between", {B("\x1b[27~\x1b[30~\x1b[35~")}, {U, U, U}},
        {"F1-F5", {B("\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E")}, {F(1), F(2), F(3), F(4), F(5)}},
        {"Home, Ins, Del, End, PgUp, PgDn", {B("\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~")},
         {N(KeyName::home), N(KeyName::ins), N(KeyName::del), N(KeyName::end), N(KeyName::pgup), N(KeyName::pgdn)}},
        {"keypad 5", {B("\x1b[G")}, {N(KeyName::keypad5)}},
        {"Alt+letter", {B("\x1bx")}, {C('x', Alt)}},
    });
}

TEST(KeyDecoder, ShiftedFunctionKeysAsRxvtSendsThem)
{
    // The same codes as in the test above, two keys higher: 25 is Shift+F3 here and 34 is
    // Shift+F10. The final byte adds to the Shift already in the code, so 26 with ^ is
    // Ctrl+Shift+F4. Shift+F1 and Shift+F2 send the very codes of F11 and F12, so the decoder can
    // only report the latter.
    run(
        {
            {"Shift+F1 and Shift+F2 are F11 and F12", {B("\x1b[23~\x1b[24~")}, {F(11), F(12)}},
            {"Shift+F3-F6", {B("\x1b[25~\x1b[26~\x1b[28~\x1b[29~")}, {F(3, Shift), F(4, Shift), F(5, Shift), F(6, Shift)}},
            {"Shift+F7-F10", {B("\x1b[31~\x1b[32~\x1b[33~\x1b[34~")},
             {F(7, Shift), F(8, Shift), F(9, Shift), F(10, Shift)}},
            {"Shift+F11, Shift+F12", {B("\x1b[23$\x1b[24$")}, {F(11, Shift), F(12, Shift)}},
            {"Ctrl+Shift+F4", {B("\x1b[26^")}, {F(4, Shift | Ctrl)}},
            {"Ctrl+F11", {B("\x1b[23^")}, {F(11, Ctrl)}},
            {"F1-F10 as xterm", {B("\x1b[11~\x1b[21~")}, {F(1), F(10)}},
        },
        KeyDecoder({}, ShiftedFkeys::from_f3));
}

// SGR reports: ESC [ < button ; column ; row, then M for a press or a move
// and m for a release.
TEST(KeyDecoder, SgrMouseReports)
{
    using B_ = MouseButton;
    using A = MouseAction;
    // The button number is a sum: the low two bits are the button, with 3 for none, then 4 is
    // Shift, 8 Alt, 16 Ctrl, 32 motion, 64 the wheel and 128 the further buttons. So 80 is 64 +
    // 16, wheel up with Ctrl, and 35 is 32 + 3, motion with no button. A malformed report is still
    // read to its final byte and gives one unknown key, so its digits are not typed into the text.
    run({
        {"left press and release", {B("\x1b[<0;10;5M\x1b[<0;10;5m")},
         {M(B_::left, A::press, 10, 5), M(B_::left, A::release, 10, 5)}},
        {"middle and right", {B("\x1b[<1;1;1M\x1b[<2;80;25M\x1b[<2;80;25m")},
         {M(B_::middle, A::press, 1, 1), M(B_::right, A::press, 80, 25), M(B_::right, A::release, 80, 25)}},
        {"left drag", {B("\x1b[<32;11;5M\x1b[<32;12;6M")}, {M(B_::left, A::drag, 11, 5), M(B_::left, A::drag, 12, 6)}},
        {"right drag", {B("\x1b[<34;3;4M")}, {M(B_::right, A::drag, 3, 4)}},
        {"motion with no button", {B("\x1b[<35;7;8M")}, {M(B_::none, A::move, 7, 8)}},
        {"wheel up and down", {B("\x1b[<64;5;6M\x1b[<65;5;6M")},
         {M(B_::wheel_up, A::press, 5, 6), M(B_::wheel_down, A::press, 5, 6)}},
        {"wheel left and right", {B("\x1b[<66;1;2M\x1b[<67;1;2M")},
         {M(B_::wheel_left, A::press, 1, 2), M(B_::wheel_right, A::press, 1, 2)}},
        {"buttons past the wheel", {B("\x1b[<128;1;1M\x1b[<129;1;1m")},
         {M(B_::button8, A::press, 1, 1), M(B_::button9, A::release, 1, 1)}},
        {"Shift, Alt, Ctrl", {B("\x1b[<4;1;1M\x1b[<8;1;1M\x1b[<16;1;1M\x1b[<28;1;1m")},
         {M(B_::left, A::press, 1, 1, Shift), M(B_::left, A::press, 1, 1, Alt), M(B_::left, A::press, 1, 1, Ctrl),
          M(B_::left, A::release, 1, 1, Shift | Alt | Ctrl)}},
        {"Ctrl+wheel", {B("\x1b[<80;9;9M")}, {M(B_::wheel_up, A::press, 9, 9, Ctrl)}},
        {"Shift+drag", {B("\x1b[<36;2;2M")}, {M(B_::left, A::drag, 2, 2, Shift)}},
        {"past column 223", {B("\x1b[<0;224;5M\x1b[<0;300;240M")},
         {M(B_::left, A::press, 224, 5), M(B_::left, A::press, 300, 240)}},
        {"a very wide terminal", {B("\x1b[<32;2000;1000M")}, {M(B_::left, A::drag, 2000, 1000)}},
        {"split across reads", {B("\x1b[<0;1"), B("0;"), B("5M")}, {M(B_::left, A::press, 10, 5)}},
        {"then a key", {B("\x1b[<0;10;5Ma")}, {M(B_::left, A::press, 10, 5), C('a')}},
        {"two numbers", {B("\x1b[<0;10M")}, {U}},
        {"four numbers", {B("\x1b[<0;10;5;1M")}, {U}},
        {"a sub-parameter", {B("\x1b[<0:1;10;5M")}, {U}},
        {"another final", {B("\x1b[<0;10;5R")}, {U}},
        {"with Alt before", {B("\x1b\x1b[<0;10;5M")}, {U}},
        {"cut off by the delay", {B("\x1b[<0;10;"), T, B("a")}, {U, C('a')}},
    });
}

TEST(KeyDecoder, SgrPixelReports)
{
    using B_ = MouseButton;
    using A = MouseAction;
    KeyDecoder pixels;
    // Pixel reports have the same form as cell reports, so the bytes cannot tell them apart and
    // the decoder has to be told before it is fed. The setting reaches each case through the copy
    // that decode() makes.
    pixels.mouse_pixels(true);
    run({{"pixels", {B("\x1b[<0;1234;567M\x1b[<32;1240;570M\x1b[<0;1240;570m")},
          {M(B_::left, A::press, 1234, 567, 0, true), M(B_::left, A::drag, 1240, 570, 0, true),
           M(B_::left, A::release, 1240, 570, 0, true)}}},
        pixels);
}

// The answer to a DECRQM question (ESC [ ? mode ; value $ y) is no key, and
// its value is kept for the mode it names; rxvt's Shift keys, which also end
// in '$', stay keys.
TEST(KeyDecoder, ModeReportsAreKeptAndAreNoKeys)
{
    // A table of its own, because these rows also check what the decoder remembers after the input
    // and not just the keys it gives.
    struct Report {
        const char* name;
        std::vector<Step> input;
        std::vector<Key> keys;
        // The mode asked about afterwards. It may differ from the one in the input: a report on
        // 1006 must leave 1016 without an answer.
        int mode;
        // std::nullopt means that no report came, which is not the same as 0, the terminal's reply
        // that it does not know the mode.
        std::optional<int> value;
    };
    // The ? after ESC [ is what tells a report from rxvt's keys: with it, $ waits for the y. A
    // report with a single number has no value to keep, so it is just an unknown key.
    const Report reports[] = {
        {"recognized, reset", {B("\x1b[?1016;2$y")}, {U}, 1016, 2},
        {"set", {B("\x1b[?1016;1$y")}, {U}, 1016, 1},
        {"not recognized", {B("\x1b[?1016;0$y")}, {U}, 1016, 0},
        {"split across reads, then a key", {B("\x1b[?10"), B("16;2$"), B("ya")}, {U, C('a')}, 1016, 2},
        {"another mode", {B("\x1b[?1006;1$y")}, {U}, 1016, std::nullopt},
        {"one number", {B("\x1b[?1016$y")}, {U}, 1016, std::nullopt},
        {"rxvt's Shift+Ins still", {B("\x1b[2$")}, {N(KeyName::ins, Shift)}, 1016, std::nullopt},
    };
    for (const Report& r : reports) {
        SCOPED_TRACE(r.name);
        // The decoder is fed here directly because decode() works on a copy, and the kept report
        // would vanish with it.
        KeyDecoder d;
        std::vector<Key> keys;
        for (const Step& step : r.input)
            d.feed(step.bytes, keys);
        EXPECT_EQ(keys, r.keys);
        EXPECT_EQ(d.mode_report(r.mode), r.value);
        // Asking removes the value, so this second call must come after the one that compares it.
        // An old answer can then not pass for the reply to a later question.
        EXPECT_EQ(d.mode_report(r.mode), std::nullopt) << "taken once";
    }
}

// X10 reports: ESC [ M and three bytes, button, column and row, each plus 32.
TEST(KeyDecoder, X10MouseReports)
{
    using B_ = MouseButton;
    using A = MouseAction;
    // Each byte less 32 is the value: a blank is 0, the left button, ! is 1, * is 10 and % is 5. #
    // is 3, a release that does not say which button, and q is 81, which is 64 + 16 + 1, wheel
    // down with Ctrl. The largest byte, 255, gives 223, the last column this form can tell. The
    // three bytes are taken raw: \xe0 and \xff must not go through the UTF-8 reading.
    run({
        {"left press then a key", {B("\x1b[M !!a")}, {M(B_::left, A::press, 1, 1), C('a')}},
        {"release names no button", {B("\x1b[M#*%")}, {M(B_::none, A::release, 10, 5)}},
        {"drag and motion", {B("\x1b[M@*%\x1b[MC*%")}, {M(B_::left, A::drag, 10, 5), M(B_::none, A::move, 10, 5)}},
        {"wheel with Ctrl", {B("\x1b[Mq!!")}, {M(B_::wheel_down, A::press, 1, 1, Ctrl)}},
        {"the last column it can tell", {B("\x1b[M \xff\xff")}, {M(B_::left, A::press, 223, 223)}},
        {"high bytes then a key", {B("\x1b[M\xe0\xff\xff" "a")}, {M(B_::button8, A::press, 223, 223), C('a')}},
        {"a button byte below 32", {B("\x1b[M\x01!!")}, {U}},
    });
}

TEST(KeyDecoder, ReportsAndUnknownSequences)
{
    // Each report has to be used up as one unknown key, or its tail would appear as typed text.
    // What cuts a sequence short is not lost: a control byte is read as its own key and an ESC
    // starts a new sequence. Between the two paste markers the text arrives as ordinary
    // characters.
    run({
        {"focus in and out", {B("\x1b[I\x1b[O")}, {U, U}},
        {"bracketed paste", {B("\x1b[200~hi\x1b[201~")}, cat({{U}, chars("hi"), {U}})},
        {"cursor position report", {B("\x1b[5;3R")}, {U}},
        {"device attributes", {B("\x1b[?1;2c")}, {U}},
        {"window size report", {B("\x1b[8;25;80t")}, {U}},
        {"unknown tilde code", {B("\x1b[99~")}, {U}},
        {"with an intermediate byte", {B("\x1b[1 qa")}, {U, C('a')}},
        {"rxvt Shift+Ins ends at $", {B("\x1b[2$a")}, {N(KeyName::ins, Shift), C('a')}},
        {"rxvt Ctrl+Del", {B("\x1b[3^")}, {N(KeyName::del, Ctrl)}},
        {"Linux marker, other final", {B("\x1b[[Z")}, {U}},
        {"cut off by a control byte", {B("\x1b[1\r")}, {U, C(keycode::enter)}},
        {"cut off by Esc", {B("\x1b[1\x1b[A")}, {U, N(KeyName::up)}},
        {"cut off by the delay", {B("\x1b[1;5"), T, B("a")}, {U, C('a')}},
        {"mouse report cut off by the delay", {B("\x1b[M "), T, B("a")}, {U, C('a')}},
        {"Alt with a keypad key", {B("\x1b\x1bOp")}, {U}},
        {"more numbers than any key has", {B("\x1b[1;2;3;4;5;6;7;8;9~")}, {U}},
    });
}

TEST(KeyDecoder, RunawaySequencesAreDropped)
{
    // Leading zeros stretch the number without changing its value. With max_sequence characters in
    // all it still reads as 1, so the key is Home, which shows that the limit itself is allowed.
    const std::string longest = std::string(KeyDecoder::max_sequence - 1, '0') + "1";
    const std::string too_long = std::string(KeyDecoder::max_sequence + 1, '0') + "1";
    // An overlong sequence leaves no key, not even an unknown one, but the decoder still follows
    // it to its end. Otherwise the ~ or the remaining digits would be typed. The last two rows
    // count on 100 characters being over max_sequence; raising the limit that far would change
    // what they should expect.
    run({
        {"longest kept", {B("\x1b[" + longest + "~")}, {N(KeyName::home)}},
        {"one more is dropped", {B("\x1b[" + too_long + "~x")}, {C('x')}},
        {"endless digits", {B("\x1b[" + std::string(5000, '9') + "Ax")}, {C('x')}},
        {"ended by the delay", {B("\x1b[" + std::string(100, ';')), T, B("x")}, {C('x')}},
        {"ended by a control byte", {B("\x1b[" + std::string(100, '1') + "\r")}, {C(keycode::enter)}},
    });
}

TEST(KeyDecoder, Utf8ToCodePage437)
{
    // Bytes that form no character, or one that code page 437 lacks, give no key and must not harm
    // the a behind them. Overlong forms are refused instead of decoded: E0 80 AF would otherwise
    // come out as a slash. C2 9B is U+009B, a control that can open a sequence in its 8-bit form,
    // and here it must neither do that nor be typed.
    run({
        {"e acute", {B("\xc3\xa9")}, {C(0x82)}},
        {"light shade", {B("\xe2\x96\x91")}, {C(0xB0)}},
        {"double corner", {B("\xe2\x95\x94")}, {C(0xC9)}},
        {"sharp s", {B("\xc3\x9f")}, {C(0xE1)}},
        {"no-break space", {B("\xc2\xa0")}, {C(0xFF)}},
        {"house glyph", {B("\xe2\x8c\x82")}, {C(0x7F)}},
        {"split across reads", {B("\xe2\x96"), B("\x91")}, {C(0xB0)}},
        {"not in CP437: euro", {B("\xe2\x82\xac" "a")}, {C('a')}},
        {"not in CP437: emoji", {B("\xf0\x9f\x98\x80" "a")}, {C('a')}},
        {"C1 control encoded", {B("\xc2\x9b" "a")}, {C('a')}},
        {"stray continuation", {B("\x80" "a")}, {C('a')}},
        {"invalid lead bytes", {B("\xc0\xc1\xf5\xff" "a")}, {C('a')}},
        {"cut off by ASCII", {B("\xc3" "a")}, {C('a')}},
        {"cut off by Esc", {B("\xe2\x96\x1b[A")}, {N(KeyName::up)}},
        {"cut off by the delay", {B("\xe2\x96"), T, B("a")}, {C('a')}},
        {"overlong form", {B("\xe0\x80\xaf" "a")}, {C('a')}},
        {"overlong 4-byte form", {B("\xf0\x80\x80\xaf" "a")}, {C('a')}},
        {"surrogate", {B("\xed\xa0\x80" "a")}, {C('a')}},
        {"beyond U+10FFFF", {B("\xf4\x90\x80\x80" "a")}, {C('a')}},
    });
}

// The line field editor stores ^O, ^P and 28-31 as characters; every other
// code below the blank is one of its commands.
TEST(KeyDecoder, GlyphsOfCodesTypedAsCharactersAreTyped)
{
    // These glyphs sit at codes below 32 in code page 437, so the key carries the same number as a
    // Ctrl key: the sun gives 15, just as ^O does.
    run({
        {"sun 15", {B("\xe2\x98\xbc")}, {C(15)}},
        {"right pointer 16", {B("\xe2\x96\xba")}, {C(16)}},
        {"right angle 28", {B("\xe2\x88\x9f")}, {C(28)}},
        {"left-right arrow 29", {B("\xe2\x86\x94")}, {C(29)}},
        {"up pointer 30", {B("\xe2\x96\xb2")}, {C(30)}},
        {"down pointer 31", {B("\xe2\x96\xbc")}, {C(31)}},
        {"pasted together", {B("\xe2\x96\xb2" "a" "\xe2\x98\xbc")}, {C(30), C('a'), C(15)}},
    });
}

TEST(KeyDecoder, GlyphsOfCommandCodesAreNotTyped)
{
    // Each of these glyphs has a code that the rest of the program would take as a command. The
    // note is code 13, so letting it through would make a pasted note press Enter. Dropping it
    // loses the glyph but keeps text from acting as keys.
    run({
        {"smiley, ^A word left", {B("\xe2\x98\xba" "a")}, {C('a')}},
        {"pilcrow, ^T delete word", {B("\xc2\xb6" "a")}, {C('a')}},
        {"note, Enter", {B("\xe2\x99\xaa" "a")}, {C('a')}},
        {"inverse bullet, Backspace", {B("\xe2\x97\x98" "a")}, {C('a')}},
        {"circle, Tab", {B("\xe2\x97\x8b" "a")}, {C('a')}},
        {"section, ^U", {B("\xc2\xa7" "a")}, {C('a')}},
        {"up-down arrow with base, ^W leaves", {B("\xe2\x86\xa8" "a")}, {C('a')}},
        {"right arrow, ^Z", {B("\xe2\x86\x92" "a")}, {C('a')}},
        {"left arrow, Esc", {B("\xe2\x86\x90" "a")}, {C('a')}},
    });
}

// Key strings as two terminal descriptions give them.
const std::vector<KeyString> vt100_keys = {
    {"\x08", C(keycode::backspace)},
    {"\x1bOP", F(1)}, {"\x1bOt", F(5)}, {"\x1bOl", F(8)}, {"\x1bOx", F(10)}, {"\x1bOA", N(KeyName::up)},
};
// Several of these strings mean something else in the built-in table: ESC [ M opens a mouse
// report, ESC [ P is F1, ESC [ G is keypad 5 and DEL is Backspace. That makes them a good test of
// which table wins.
const std::vector<KeyString> cons25_keys = {
    {"\x08", C(keycode::backspace)},
    {"\x1b[M", F(1)},
    {"\x1b[P", F(4)},
    {"\x1b[V", F(10)},
    {"\x1b[L", N(KeyName::ins)},
    {"\x1b[G", N(KeyName::pgdn)},
    {"\x7f", N(KeyName::del)},
    {"\x1b[A", N(KeyName::up)},
};

TEST(KeyDecoder, TheTerminalsOwnStringsWinOverTheBuiltInTable)
{
    // Keys the terminal does not list still fall through to the built-in table, so ESC O p stays
    // the digit 0 although ESC O t has become F5. A match also has to work when its bytes come in
    // separate reads.
    run({
            {"vt100 F5, a keypad 4 by the built-in table", {B("\x1bOt")}, {F(5)}},
            {"vt100 F8, a keypad comma there", {B("\x1bOl")}, {F(8)}},
            {"vt100 F10", {B("\x1bOx")}, {F(10)}},
            {"split across reads", {B("\x1b"), B("O"), B("t")}, {F(5)}},
            {"keypad keys it does not name stay keypad keys", {B("\x1bOp\x1bOM")}, {C('0'), C(keycode::enter)}},
        },
        vt100_keys);
    // ESC [ M is complete as soon as it matches, so the a after it is a key of its own. The
    // built-in table would wait for three more bytes and take the a as the button.
    run({
            {"cons25 F1, a mouse report by the built-in table", {B("\x1b[Ma")}, {F(1), C('a')}},
            {"cons25 F4, F1 by the built-in table", {B("\x1b[P")}, {F(4)}},
            {"cons25 F10", {B("\x1b[V")}, {F(10)}},
            {"cons25 Ins and PgDn", {B("\x1b[L\x1b[G")}, {N(KeyName::ins), N(KeyName::pgdn)}},
            {"cons25 Delete is DEL, Backspace ^H", {B("\x7f\x08")}, {N(KeyName::del), C(keycode::backspace)}},
        },
        cons25_keys);
}

TEST(KeyDecoder, WhatIsNoTerminalStringIsReadByTheBuiltInTable)
{
    // Many of these inputs begin like a terminal string and then differ, so the decoder must fall
    // back without losing the bytes already read. An Esc before a terminal's own key gives an
    // unknown key, not that key with Alt. When a new ESC cuts a started string short, the start
    // counts as one unknown key and the next string is still recognised.
    const std::vector<Case> cases = {
        {"other cursor forms", {B("\x1b[A\x1b[B\x1bOD")}, {N(KeyName::up), N(KeyName::down), N(KeyName::left)}},
        {"other function key forms", {B("\x1b[15~\x1b[[A")}, {F(5), F(1)}},
        {"Esc after the delay", {B("\x1b"), T, B("a")}, {C(keycode::esc), C('a')}},
        {"Alt+O after the delay", {B("\x1bO"), T}, {U}},
        {"Alt+[ after the delay", {B("\x1b["), T}, {U}},
        {"Alt+x", {B("\x1bx")}, {C('x', Alt)}},
        {"Alt with a terminal key", {B("\x1b\x1bOt\x1b\x1b[M")}, {U, U}},
        {"Shift+F1 modified form", {B("\x1bO2P\x1b[1;2P")}, {F(1, Shift), F(1, Shift)}},
        {"Ctrl+Up", {B("\x1b[1;5A")}, {N(KeyName::up, Ctrl)}},
        {"a cut-off start, then a terminal key", {B("\x1bO\x1bOt\x1b[\x1b[M")}, {U, F(5), U, F(1)}},
        {"Ctrl letters and text", {B("\x01\x0c" "a" "\xe2\x96\x91")}, {C(ctrl('A')), C(ctrl('L')), C('a'), C(0xB0)}},
        {"an SGR mouse report", {B("\x1b[<0;3;4M")}, {M(MouseButton::left, MouseAction::press, 3, 4)}},
    };
    // The two lists together share the start ESC O or ESC [ with nearly all built-in sequences.
    // Some keys, such as F1 and Up, then have two strings, and ^H is listed twice with the same
    // key.
    std::vector<KeyString> both = vt100_keys;
    both.insert(both.end(), cons25_keys.begin(), cons25_keys.end());
    run(cases, both);
}

TEST(KeyDecoder, TerminalStringsThatCouldBeTypedOtherwiseAreNotTaken)
{
    // A string is refused when it is empty, too long, has no key, or is a single byte that already
    // means something when typed. DEL is the single byte that may be renamed, as cons25_keys does.
    const std::vector<KeyString> keys = {
        {"\x0c", N(KeyName::right)},  // a Ctrl+letter stays that letter
        {"\x08", N(KeyName::left)},   // as does Backspace
        {"x", N(KeyName::home)},      // and a plain character
        {"\x1b", N(KeyName::end)},    // Esc alone stays Esc
        {"", N(KeyName::pgup)},
        {"\x1b[Z", U},                // no key
        {"\x1bOt", F(5)},
        {"\x1bOt", F(6)},  // given twice: the first counts
        {"\x1b" + std::string(KeyDecoder::max_sequence, 'a'), N(KeyName::ins)},
    };
    // The refused long string is ESC and max_sequence letters. Read without it, the first letter
    // joins the ESC as Alt+a and the other max_sequence - 1 are plain characters.
    run({
            {"Ctrl+L, Backspace, x", {B("\x0c\x08x")}, {C(ctrl('L')), C(keycode::backspace), C('x')}},
            {"Esc", {B("\x1b"), T}, {C(keycode::esc)}},
            {"a string with no key is read by the built-in table", {B("\x1b[Z")}, {C(keycode::tab, Shift)}},
            {"the first of two", {B("\x1bOt")}, {F(5)}},
            {"a string longer than any sequence", {B("\x1b" + std::string(KeyDecoder::max_sequence, 'a'))},
             cat({{C('a', Alt)}, chars(std::string(KeyDecoder::max_sequence - 1, 'a'))})},
        },
        keys);
}

// A key as the decoder may make it: a character 1-255, a named key, a mouse
// event with a button, an action and a place not before the first cell, or
// unknown; the modifiers among the four bits.
bool well_formed(const Key& k)
{
    // The comparison catches stray bits above the highest of the four modifiers; it relies on
    // those four being the lowest bits, with no gap between them.
    if (k.mods > (mod::shift | mod::alt | mod::ctrl | mod::other))
        return false;
    // There is no default branch, so that a compiler can warn when a new kind is added and not
    // handled. The return after the switch is reached only by a value that is none of the kinds.
    switch (k.kind) {
    case Key::Kind::character: return k.ch != 0;
    // Relies on keypad5 being the last name in the enumeration, as the mouse check does on
    // button11 and release. A value added after one of them would be rejected here until the bound
    // is moved.
    case Key::Kind::named: return k.name <= KeyName::keypad5;
    case Key::Kind::mouse:
        return k.mouse.button <= MouseButton::button11 && k.mouse.action <= MouseAction::release && k.mouse.x >= 0
               && k.mouse.y >= 0;
    // An unknown key carries no modifiers, which is why Alt with an untypable glyph is expected as
    // plain U throughout these tests.
    case Key::Kind::other: return k.mods == 0;
    case Key::Kind::resize: return false;  // the presenter's, never the decoder's
    }
    return false;
}

// Random input made mostly of the pieces keys are made of: whatever the
// bytes, the keys are well formed and do not depend on how the bytes were
// split into reads.
TEST(KeyDecoder, AnyBytesGiveWellFormedKeysWhateverTheReads)
{
    // Both terminals' strings are loaded so that they compete with the built-in table over the
    // same beginnings, where a dependence on the reads would be likeliest to show.
    std::vector<KeyString> keys = vt100_keys;
    keys.insert(keys.end(), cons25_keys.begin(), cons25_keys.end());
    // Purely random bytes would seldom form a sequence. The list holds openers, numbers,
    // separators and final bytes, and also \xe2 and \x96, the first two bytes of a three-byte
    // character, so that characters are often cut off.
    const std::string pieces[] = {"\x1b", "[", "O", "M", "t", "1", ";", "~", "A", "P", "\x7f", "\xe2", "\x96",
                                  "a",    "\r", "<", "$", "^", "@", "m", "2", "5", "\x1b[<", "32;"};
    // The seed is fixed and the generator's output is laid down by the C++ standard, so a failing
    // round comes back on every run.
    std::mt19937 random(20261220);
    for (int round = 0; round < 500; ++round) {
        std::string input;
        // Between 0 and 39 pieces, so empty input occurs too; there the loop below feeds nothing
        // and both decoders must give no keys.
        const int n = static_cast<int>(random() % 40);
        // About one piece in eight is any single byte, which brings in values that the list does
        // not have.
        for (int i = 0; i < n; ++i)
            input += random() % 8 == 0 ? std::string(1, static_cast<char>(random() % 256)) : pieces[random() % std::size(pieces)];
        KeyDecoder whole(keys);
        std::vector<Key> at_once = whole.feed(input);
        // Ends whatever is still half read and appends its key, if any, so that the list is
        // complete before it is compared.
        whole.timeout(at_once);
        KeyDecoder split(keys);
        std::vector<Key> in_parts;
        for (size_t at = 0; at < input.size();) {
            // Reads of 1 to 4 bytes cut sequences and characters at arbitrary places. The last one
            // may ask for more than is left; substr() stops at the end, and at then passes the
            // size and ends the loop.
            const size_t len = 1 + random() % 4;
            split.feed(input.substr(at, len), in_parts);
            at += len;
        }
        // The delay passes only once, after the last read, as for the other decoder. Between reads
        // it would rightly change the keys: ESC, delay, [A is Esc and two characters, not Up.
        split.timeout(in_parts);
        for (const Key& k : at_once)
            EXPECT_TRUE(well_formed(k)) << testing::PrintToString(input) << " " << describe(k);
        // This comparison also covers the keys from the split reads, which is why only at_once is
        // checked for form above. PrintToString writes control bytes as escapes, so the input can
        // be copied from the message.
        EXPECT_EQ(in_parts, at_once) << testing::PrintToString(input);
        // After the delay nothing may stay half read, whatever the input was.
        EXPECT_FALSE(whole.pending());
    }
}

TEST(KeyDecoder, PendingWhileAKeyIsHalfRead)
{
    // One decoder goes through several keys in a row, so each part also shows that the one before
    // left nothing behind.
    KeyDecoder d;
    EXPECT_FALSE(d.pending());
    d.feed("\x1b");
    EXPECT_TRUE(d.pending());
    d.feed("[1;");
    EXPECT_TRUE(d.pending());
    // feed() returns only the keys this call completed. The earlier ESC and [1; are remembered
    // inside the decoder, and the 5 less 1 is the Ctrl bit.
    EXPECT_EQ(d.feed("5A"), std::vector<Key>{N(KeyName::up, Ctrl)});
    EXPECT_FALSE(d.pending());
    d.feed("\xe2");
    EXPECT_TRUE(d.pending());
    // A cut-off character gives no key when the delay passes, yet it must still be cleared, or the
    // next byte would be taken as its continuation.
    EXPECT_TRUE(d.timeout().empty());
    EXPECT_FALSE(d.pending());
    d.feed("\x1b[<0;1");
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.feed(";1m"), std::vector<Key>{M(MouseButton::left, MouseAction::release, 1, 1)});
    EXPECT_FALSE(d.pending());

    // The same must hold while a terminal's own string is half matched. Unlike the cut-off
    // character above, a cut-off ESC O does give a key, the unknown one.
    KeyDecoder vt100(vt100_keys);
    vt100.feed("\x1bO");
    EXPECT_TRUE(vt100.pending());
    EXPECT_EQ(vt100.timeout(), std::vector<Key>{U});
    EXPECT_FALSE(vt100.pending());
}

}  // namespace
}  // namespace tap
