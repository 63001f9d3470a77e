// The key decoder: terminal bytes (and the escape delay passing) to DOS codes.
#include "terminal/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/keycodes.h"

namespace tap {
namespace {

// One step of input: bytes as one read, or the escape delay passing.
struct Step {
    std::string bytes;
    bool delay = false;
};
const Step T{"", true};
Step B(std::string s) { return {std::move(s), false}; }

struct Case {
    const char* name;
    std::vector<Step> input;
    std::vector<int> codes;
};

std::vector<int> decode(const std::vector<Step>& input, std::vector<KeyString> terminal_keys = {})
{
    KeyDecoder d(std::move(terminal_keys));
    std::vector<int> out;
    for (const Step& s : input) {
        if (s.delay)
            d.timeout(out);
        else
            d.feed(s.bytes, out);
    }
    return out;
}

std::vector<int> X(int scan) { return {0, scan}; }
const std::vector<int> U = X(scan::Unbound);

std::vector<int> cat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

void run(const std::vector<Case>& cases, const std::vector<KeyString>& terminal_keys = {})
{
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.input, terminal_keys), c.codes) << c.name;
}

TEST(KeyDecoder, PlainAndControlBytes)
{
    run({
        {"letters", {B("aZ~ ")}, {'a', 'Z', '~', ' '}},
        {"Ctrl+A", {B("\x01")}, {1}},
        {"Ctrl+Z", {B("\x1a")}, {26}},
        {"^S ^Q ^C ^Y ^V ^O arrive", {B("\x13\x11\x03\x19\x16\x0f")}, {19, 17, 3, 25, 22, 15}},
        {"Ctrl+backslash", {B("\x1c")}, {28}},
        {"Enter", {B("\r")}, {13}},
        {"Tab", {B("\t")}, {9}},
        {"Backspace as DEL", {B("\x7f")}, {8}},
        {"Backspace as ^H", {B("\x08")}, {8}},
        {"Ctrl+Space is no half extended key", {B(std::string(1, '\0'))}, U},
    });
}

TEST(KeyDecoder, EscapeAndAlt)
{
    run({
        {"Esc waits for the delay", {B("\x1b")}, {}},
        {"Esc after the delay", {B("\x1b"), T}, {27}},
        {"Esc, delay, then a key", {B("\x1b"), T, B("a")}, {27, 'a'}},
        {"two Escs apart", {B("\x1b"), T, B("\x1b"), T}, {27, 27}},
        {"Alt+a", {B("\x1b" "a")}, U},
        {"Alt+Enter", {B("\x1b\r")}, U},
        {"Alt+Backspace", {B("\x1b\x7f")}, U},
        {"Alt+letter then a letter", {B("\x1b" "ab")}, cat({U, {'b'}})},
        {"Alt+non-ASCII read whole", {B("\x1b\xc3\xa9" "a")}, cat({U, {'a'}})},
        {"Alt+Esc", {B("\x1b\x1b"), T}, U},
        {"Alt+Esc then a key", {B("\x1b\x1b" "a")}, cat({U, {'a'}})},
        {"Alt+Up (ESC prefix)", {B("\x1b\x1b[A")}, U},
        {"Alt+F1 (ESC prefix)", {B("\x1b\x1bOP")}, U},
        {"Alt+[", {B("\x1b["), T}, U},
        {"Alt+O", {B("\x1bO"), T}, U},
        {"Timeout with nothing pending", {T, B("a"), T}, {'a'}},
    });
}

TEST(KeyDecoder, AltLettersWithACommand)
{
    const std::vector<int> I = {0, scan::AltI};
    const std::vector<int> S = {0, scan::AltS};
    run({
        {"Alt+i", {B("\x1b" "i")}, I},
        {"Alt+I", {B("\x1b" "I")}, I},
        {"Alt+s", {B("\x1b" "s")}, S},
        {"Alt+S then a letter", {B("\x1b" "S" "x")}, cat({S, {'x'}})},
        {"Alt+j stays unbound", {B("\x1b" "j")}, U},
    });
}

TEST(KeyDecoder, FunctionKeys)
{
    run({
        {"F1-F4 SS3", {B("\x1bOP\x1bOQ\x1bOR\x1bOS")},
         cat({X(scan::fkey(1)), X(scan::fkey(2)), X(scan::fkey(3)), X(scan::fkey(4))})},
        {"F1-F5 CSI", {B("\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~")},
         cat({X(scan::fkey(1)), X(scan::fkey(2)), X(scan::fkey(3)), X(scan::fkey(4)), X(scan::fkey(5))})},
        {"F6-F10 CSI", {B("\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~")},
         cat({X(scan::fkey(6)), X(scan::fkey(7)), X(scan::fkey(8)), X(scan::fkey(9)), X(scan::F10)})},
        {"F1, F5 Linux console", {B("\x1b[[A\x1b[[E")}, cat({X(scan::fkey(1)), X(scan::fkey(5))})},
        {"F1-F4 CSI without modifier", {B("\x1b[P\x1b[1;1S")}, cat({X(scan::fkey(1)), X(scan::fkey(4))})},
        {"F11", {B("\x1b[23~")}, U},
        {"F12", {B("\x1b[24~")}, U},
        {"Shift+F1", {B("\x1b[1;2P")}, U},
        {"Ctrl+F5", {B("\x1b[15;5~")}, U},
        {"Shift+F1, old form", {B("\x1bO2P")}, U},
        {"no F16 (code 16)", {B("\x1b[16~")}, U},
    });
}

TEST(KeyDecoder, CursorAndEditingKeys)
{
    const auto home = X(scan::Home), end = X(scan::End);
    run({
        {"Home forms", {B("\x1b[H\x1b[1~\x1bOH\x1b[7~")}, cat({home, home, home, home})},
        {"End forms", {B("\x1b[F\x1b[4~\x1bOF\x1b[8~")}, cat({end, end, end, end})},
        {"arrows CSI", {B("\x1b[A\x1b[B\x1b[C\x1b[D")},
         cat({X(scan::Up), X(scan::Down), X(scan::Right), X(scan::Left)})},
        {"arrows SS3", {B("\x1bOA\x1bOB\x1bOC\x1bOD")},
         cat({X(scan::Up), X(scan::Down), X(scan::Right), X(scan::Left)})},
        {"arrow with modifier 1", {B("\x1b[1;1A")}, X(scan::Up)},
        {"PgUp PgDn Ins Del", {B("\x1b[5~\x1b[6~\x1b[2~\x1b[3~")},
         cat({X(scan::PgUp), X(scan::PgDn), X(scan::Ins), X(scan::Del)})},
        {"Shift+Up", {B("\x1b[1;2A")}, U},
        {"Ctrl+Right", {B("\x1b[1;5C")}, U},
        {"Ctrl+Del", {B("\x1b[3;5~")}, U},
        {"Ctrl+Up, old SS3 form", {B("\x1bO5A")}, U},
        {"keypad 5 CSI", {B("\x1b[E")}, U},
        {"keypad 5 SS3", {B("\x1bOE")}, U},
        {"back tab", {B("\x1b[Z")}, U},
        {"application keypad", {B("\x1bOM\x1bOp\x1bOy\x1bOk\x1bOm")}, {13, '0', '9', '+', '-'}},
        {"a sequence split across reads", {B("\x1b"), B("["), B("A")}, X(scan::Up)},
    });
}

TEST(KeyDecoder, ReportsAndUnknownSequences)
{
    run({
        {"X10 mouse report", {B("\x1b[M !!a")}, cat({U, {'a'}})},
        {"X10 mouse report, high bytes", {B("\x1b[M\xe0\xff\xff" "a")}, cat({U, {'a'}})},
        {"SGR mouse press", {B("\x1b[<0;10;5M")}, U},
        {"SGR mouse release", {B("\x1b[<0;10;5m")}, U},
        {"focus in and out", {B("\x1b[I\x1b[O")}, cat({U, U})},
        {"bracketed paste", {B("\x1b[200~hi\x1b[201~")}, cat({U, {'h', 'i'}, U})},
        {"cursor position report", {B("\x1b[5;3R")}, U},
        {"device attributes", {B("\x1b[?1;2c")}, U},
        {"window size report", {B("\x1b[8;25;80t")}, U},
        {"unknown tilde code", {B("\x1b[99~")}, U},
        {"with an intermediate byte", {B("\x1b[1 qa")}, cat({U, {'a'}})},
        {"rxvt Shift+Ins ends at $", {B("\x1b[2$a")}, cat({U, {'a'}})},
        {"rxvt Ctrl+Del", {B("\x1b[3^")}, U},
        {"Linux marker, other final", {B("\x1b[[Z")}, U},
        {"cut off by a control byte", {B("\x1b[1\r")}, cat({U, {13}})},
        {"cut off by Esc", {B("\x1b[1\x1b[A")}, cat({U, X(scan::Up)})},
        {"cut off by the delay", {B("\x1b[1;5"), T, B("a")}, cat({U, {'a'}})},
        {"mouse report cut off by the delay", {B("\x1b[M "), T, B("a")}, cat({U, {'a'}})},
    });
}

TEST(KeyDecoder, RunawaySequencesAreDropped)
{
    const std::string longest = std::string(KeyDecoder::max_sequence - 1, '0') + "1";
    const std::string too_long = std::string(KeyDecoder::max_sequence + 1, '0') + "1";
    run({
        {"longest kept", {B("\x1b[" + longest + "~")}, X(scan::Home)},
        {"one more is dropped", {B("\x1b[" + too_long + "~x")}, {'x'}},
        {"endless digits", {B("\x1b[" + std::string(5000, '9') + "Ax")}, {'x'}},
        {"ended by the delay", {B("\x1b[" + std::string(100, ';')), T, B("x")}, {'x'}},
        {"ended by a control byte", {B("\x1b[" + std::string(100, '1') + "\r")}, {13}},
    });
}

TEST(KeyDecoder, Utf8ToCodePage437)
{
    run({
        {"e acute", {B("\xc3\xa9")}, {0x82}},
        {"light shade", {B("\xe2\x96\x91")}, {0xB0}},
        {"double corner", {B("\xe2\x95\x94")}, {0xC9}},
        {"sharp s", {B("\xc3\x9f")}, {0xE1}},
        {"no-break space", {B("\xc2\xa0")}, {0xFF}},
        {"house glyph", {B("\xe2\x8c\x82")}, {0x7F}},
        {"split across reads", {B("\xe2\x96"), B("\x91")}, {0xB0}},
        {"not in CP437: euro", {B("\xe2\x82\xac" "a")}, {'a'}},
        {"not in CP437: emoji", {B("\xf0\x9f\x98\x80" "a")}, {'a'}},
        {"C1 control encoded", {B("\xc2\x9b" "a")}, {'a'}},
        {"stray continuation", {B("\x80" "a")}, {'a'}},
        {"invalid lead bytes", {B("\xc0\xc1\xf5\xff" "a")}, {'a'}},
        {"cut off by ASCII", {B("\xc3" "a")}, {'a'}},
        {"cut off by Esc", {B("\xe2\x96\x1b[A")}, X(scan::Up)},
        {"cut off by the delay", {B("\xe2\x96"), T, B("a")}, {'a'}},
        {"overlong form", {B("\xe0\x80\xaf" "a")}, {'a'}},
        {"overlong 4-byte form", {B("\xf0\x80\x80\xaf" "a")}, {'a'}},
        {"surrogate", {B("\xed\xa0\x80" "a")}, {'a'}},
        {"beyond U+10FFFF", {B("\xf4\x90\x80\x80" "a")}, {'a'}},
    });
}

// The line field editor stores ^O, ^P and 28-31 as characters; every other
// code below the blank is one of its commands.
TEST(KeyDecoder, GlyphsOfCodesTypedAsCharactersAreTyped)
{
    run({
        {"sun 15", {B("\xe2\x98\xbc")}, {15}},
        {"right pointer 16", {B("\xe2\x96\xba")}, {16}},
        {"right angle 28", {B("\xe2\x88\x9f")}, {28}},
        {"left-right arrow 29", {B("\xe2\x86\x94")}, {29}},
        {"up pointer 30", {B("\xe2\x96\xb2")}, {30}},
        {"down pointer 31", {B("\xe2\x96\xbc")}, {31}},
        {"pasted together", {B("\xe2\x96\xb2" "a" "\xe2\x98\xbc")}, {30, 'a', 15}},
    });
}

TEST(KeyDecoder, GlyphsOfCommandCodesAreNotTyped)
{
    run({
        {"smiley, ^A word left", {B("\xe2\x98\xba" "a")}, {'a'}},
        {"pilcrow, ^T delete word", {B("\xc2\xb6" "a")}, {'a'}},
        {"note, Enter", {B("\xe2\x99\xaa" "a")}, {'a'}},
        {"inverse bullet, Backspace", {B("\xe2\x97\x98" "a")}, {'a'}},
        {"circle, Tab", {B("\xe2\x97\x8b" "a")}, {'a'}},
        {"section, ^U", {B("\xc2\xa7" "a")}, {'a'}},
        {"up-down arrow with base, ^W leaves", {B("\xe2\x86\xa8" "a")}, {'a'}},
        {"right arrow, ^Z", {B("\xe2\x86\x92" "a")}, {'a'}},
        {"left arrow, Esc", {B("\xe2\x86\x90" "a")}, {'a'}},
    });
}

// Key strings as two terminal descriptions give them.
const std::vector<KeyString> vt100_keys = {
    {"\x08", {8}},
    {"\x1bOP", X(scan::fkey(1))}, {"\x1bOt", X(scan::fkey(5))}, {"\x1bOl", X(scan::fkey(8))},
    {"\x1bOx", X(scan::F10)},     {"\x1bOA", X(scan::Up)},
};
const std::vector<KeyString> cons25_keys = {
    {"\x08", {8}},
    {"\x1b[M", X(scan::fkey(1))}, {"\x1b[P", X(scan::fkey(4))}, {"\x1b[V", X(scan::F10)},
    {"\x1b[L", X(scan::Ins)},     {"\x1b[G", X(scan::PgDn)},    {"\x7f", X(scan::Del)},
    {"\x1b[A", X(scan::Up)},
};

TEST(KeyDecoder, TheTerminalsOwnStringsWinOverTheBuiltInTable)
{
    run({
            {"vt100 F5, a keypad 4 by the built-in table", {B("\x1bOt")}, X(scan::fkey(5))},
            {"vt100 F8, a keypad comma there", {B("\x1bOl")}, X(scan::fkey(8))},
            {"vt100 F10", {B("\x1bOx")}, X(scan::F10)},
            {"split across reads", {B("\x1b"), B("O"), B("t")}, X(scan::fkey(5))},
            {"keypad keys it does not name stay keypad keys", {B("\x1bOp\x1bOM")}, {'0', 13}},
        },
        vt100_keys);
    run({
            {"cons25 F1, a mouse report by the built-in table", {B("\x1b[Ma")}, cat({X(scan::fkey(1)), {'a'}})},
            {"cons25 F4, F1 by the built-in table", {B("\x1b[P")}, X(scan::fkey(4))},
            {"cons25 F10", {B("\x1b[V")}, X(scan::F10)},
            {"cons25 Ins and PgDn", {B("\x1b[L\x1b[G")}, cat({X(scan::Ins), X(scan::PgDn)})},
            {"cons25 Delete is DEL, Backspace ^H", {B("\x7f\x08")}, cat({X(scan::Del), {8}})},
        },
        cons25_keys);
}

TEST(KeyDecoder, WhatIsNoTerminalStringIsReadByTheBuiltInTable)
{
    const std::vector<Case> cases = {
        {"other cursor forms", {B("\x1b[A\x1b[B\x1bOD")}, cat({X(scan::Up), X(scan::Down), X(scan::Left)})},
        {"other function key forms", {B("\x1b[15~\x1b[[A")}, cat({X(scan::fkey(5)), X(scan::fkey(1))})},
        {"Esc after the delay", {B("\x1b"), T, B("a")}, {27, 'a'}},
        {"Alt+O after the delay", {B("\x1bO"), T}, U},
        {"Alt+[ after the delay", {B("\x1b["), T}, U},
        {"Alt+x", {B("\x1bx")}, U},
        {"Alt with a terminal key", {B("\x1b\x1bOt\x1b\x1b[M")}, cat({U, U})},
        {"Shift+F1 modified form", {B("\x1bO2P\x1b[1;2P")}, cat({U, U})},
        {"Ctrl+Up", {B("\x1b[1;5A")}, U},
        {"a cut-off start, then a terminal key", {B("\x1bO\x1bOt\x1b[\x1b[M")},
         cat({U, X(scan::fkey(5)), U, X(scan::fkey(1))})},
        {"Ctrl letters and text", {B("\x01\x0c" "a" "\xe2\x96\x91")}, {1, 12, 'a', 0xB0}},
    };
    std::vector<KeyString> both = vt100_keys;
    both.insert(both.end(), cons25_keys.begin(), cons25_keys.end());
    run(cases, both);
}

TEST(KeyDecoder, TerminalStringsThatCouldBeTypedOtherwiseAreNotTaken)
{
    const std::vector<KeyString> keys = {
        {"\x0c", X(scan::Right)},     // a Ctrl+letter stays that letter
        {"\x08", X(scan::Left)},      // as does Backspace
        {"x", X(scan::Home)},          // and a plain character
        {"\x1b", X(scan::End)},       // Esc alone stays Esc
        {"", X(scan::PgUp)},
        {"\x1b[Z", {}},               // no codes
        {"\x1bOt", X(scan::fkey(5))},
        {"\x1bOt", X(scan::fkey(6))},  // given twice: the first counts
        {"\x1b" + std::string(KeyDecoder::max_sequence, 'a'), X(scan::Ins)},
    };
    run({
            {"Ctrl+L, Backspace, x", {B("\x0c\x08x")}, {12, 8, 'x'}},
            {"Esc", {B("\x1b"), T}, {27}},
            {"a string with no codes", {B("\x1b[Z")}, U},
            {"the first of two", {B("\x1bOt")}, X(scan::fkey(5))},
            {"a string longer than any sequence", {B("\x1b" + std::string(KeyDecoder::max_sequence, 'a'))},
             cat({U, std::vector<int>(KeyDecoder::max_sequence - 1, 'a')})},
        },
        keys);
}

// Codes as the line field editor reads them: a character 1-255, or 0 and a
// scan code it knows or the unbound one.
bool valid_codes(const std::vector<int>& codes)
{
    static const std::vector<int> scans = {scan::fkey(1), scan::fkey(2), scan::fkey(3), scan::fkey(4), scan::fkey(5),
                                           scan::fkey(6), scan::fkey(7), scan::fkey(8), scan::fkey(9), scan::F10,
                                           scan::Home,    scan::Up,      scan::PgUp,    scan::Left,    scan::Right,
                                           scan::End,     scan::Down,    scan::PgDn,    scan::Ins,     scan::Del,
                                           scan::AltI,    scan::AltS,    scan::Unbound};
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 0) {
            if (++i == codes.size() || std::find(scans.begin(), scans.end(), codes[i]) == scans.end())
                return false;
        } else if (codes[i] < 1 || codes[i] > 255) {
            return false;
        }
    }
    return true;
}

// Random input made mostly of the pieces keys are made of: whatever the
// bytes, the codes are well formed and do not depend on how the bytes were
// split into reads.
TEST(KeyDecoder, AnyBytesGiveWellFormedCodesWhateverTheReads)
{
    std::vector<KeyString> keys = vt100_keys;
    keys.insert(keys.end(), cons25_keys.begin(), cons25_keys.end());
    const std::string pieces[] = {"\x1b", "[", "O", "M", "t", "1", ";", "~", "A", "P", "\x7f", "\xe2", "\x96", "a", "\r"};
    std::mt19937 random(20261220);
    for (int round = 0; round < 500; ++round) {
        std::string input;
        const int n = static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i)
            input += random() % 8 == 0 ? std::string(1, static_cast<char>(random() % 256)) : pieces[random() % std::size(pieces)];
        KeyDecoder whole(keys);
        std::vector<int> at_once = whole.feed(input);
        whole.timeout(at_once);
        KeyDecoder split(keys);
        std::vector<int> in_parts;
        for (size_t at = 0; at < input.size();) {
            const size_t len = 1 + random() % 4;
            split.feed(input.substr(at, len), in_parts);
            at += len;
        }
        split.timeout(in_parts);
        EXPECT_TRUE(valid_codes(at_once)) << testing::PrintToString(input);
        EXPECT_EQ(in_parts, at_once) << testing::PrintToString(input);
        EXPECT_FALSE(whole.pending());
    }
}

TEST(KeyDecoder, PendingWhileAKeyIsHalfRead)
{
    KeyDecoder d;
    EXPECT_FALSE(d.pending());
    d.feed("\x1b");
    EXPECT_TRUE(d.pending());
    d.feed("[1;");
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.feed("5A"), U);
    EXPECT_FALSE(d.pending());
    d.feed("\xe2");
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(d.timeout().empty());
    EXPECT_FALSE(d.pending());

    KeyDecoder vt100(vt100_keys);
    vt100.feed("\x1bO");
    EXPECT_TRUE(vt100.pending());
    EXPECT_EQ(vt100.timeout(), U);
    EXPECT_FALSE(vt100.pending());
}

}  // namespace
}  // namespace tap
