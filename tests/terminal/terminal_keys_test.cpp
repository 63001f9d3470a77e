// Every key of the key bar and the cursor and editing keys, as a terminal
// type's description says the terminal sends them, decoded by the decoder the
// presenter builds for that type to the key whose DOS code is the key's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "terminal/keyboard.h"
#include "platform/keycodes.h"
#include "terminal/terminal_type.h"
#include "tests/support/key_print.h"

namespace tap {
namespace {

struct KeyCap {
    const char* capability;
    std::vector<int> codes;
};

std::vector<int> X(int scan) { return {0, scan}; }

// The DOS codes of keys, as the line field editor reads them.
std::vector<int> dos_codes(const std::vector<Key>& keys)
{
    std::vector<int> out;
    for (const Key& k : keys) {
        out.push_back(dos_code(k));
        if (out.back() == 0)
            out.push_back(dos_scan(k));
    }
    return out;
}

const std::vector<KeyCap> key_names = {
    {"kf1", X(0x3B)},   {"kf2", X(0x3C)},  {"kf3", X(0x3D)},   {"kf4", X(0x3E)},    {"kf5", X(0x3F)},
    {"kf6", X(0x40)},   {"kf7", X(0x41)},  {"kf8", X(0x42)},   {"kf9", X(0x43)},    {"kf10", X(0x44)},
    {"khome", X(0x47)}, {"kend", X(0x4F)}, {"kpp", X(0x49)},   {"knp", X(0x51)},    {"kich1", X(0x52)},
    {"kdch1", X(0x53)}, {"kcuu1", X(0x48)}, {"kcud1", X(0x50)}, {"kcub1", X(0x4B)}, {"kcuf1", X(0x4D)},
    {"kbs", {8}},
};

// The string as the description holds it; empty when it has none.
std::string key_string(const char* capability) { return term::capability(capability); }

bool load(const char* type, std::string& error)
{
    setenv("TERM", type, 1);
    return term::usable_terminal_type(error);
}

std::string shown(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += b == 0x1B ? std::string("\\E") : b < 0x20 || b == 0x7F ? "^" + std::string(1, static_cast<char>(b ^ 0x40)) : std::string(1, c);
    }
    return out;
}

TEST(TerminalKeys, EveryKeyAsTheTerminalTypeSendsItGivesItsDosCode)
{
    struct Case {
        const char* type;
        std::set<std::string> lacks;  // keys its description gives no string for
    };
    const Case cases[] = {
        {"xterm-256color", {}},
        {"xterm-mono", {"khome", "kend"}},
        {"vt100", {"khome", "kend", "kpp", "knp", "kich1", "kdch1"}},
        {"vt220", {"kf5", "khome", "kend"}},
        {"linux", {}},
        {"screen", {}},
        {"tmux-256color", {}},
        {"rxvt-unicode", {}},
        {"cons25", {}},
        {"kitty", {}},
        {"ansi", {"kf1", "kf2", "kf3", "kf4", "kf5", "kf6", "kf7", "kf8", "kf9", "kf10", "kend", "kpp", "knp",
                  "kdch1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string error;
        ASSERT_TRUE(load(c.type, error)) << error;
        const std::vector<KeyString> keys = term::key_strings();
        std::string all_bytes;
        std::vector<int> all_codes;
        for (const KeyCap& k : key_names) {
            const std::string bytes = key_string(k.capability);
            EXPECT_EQ(bytes.empty(), c.lacks.count(k.capability) == 1) << k.capability;
            if (bytes.empty())
                continue;
            KeyDecoder decoder(keys);
            EXPECT_EQ(dos_codes(decoder.feed(bytes)), k.codes) << k.capability << " " << shown(bytes);
            EXPECT_FALSE(decoder.pending()) << k.capability;
            all_bytes += bytes;
            all_codes.insert(all_codes.end(), k.codes.begin(), k.codes.end());
        }
        // One after the other in one read, as keys typed ahead arrive.
        KeyDecoder decoder(keys);
        EXPECT_EQ(dos_codes(decoder.feed(all_bytes)), all_codes);
    }
}

// The strings that the built-in table alone reads otherwise.
TEST(TerminalKeys, StringsTheBuiltInTableReadsOtherwise)
{
    struct Case {
        const char* type;
        const char* capability;
        std::string bytes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"vt100", "kf5", "\x1bOt", X(0x3F)},    // keypad 4 elsewhere
        {"vt100", "kf8", "\x1bOl", X(0x42)},    // keypad comma elsewhere
        {"vt100", "kf10", "\x1bOx", X(0x44)},   // keypad 8 elsewhere
        {"cons25", "kf1", "\x1b[M", X(0x3B)},   // a mouse report elsewhere
        {"cons25", "kf4", "\x1b[P", X(0x3E)},   // F1 elsewhere
        {"cons25", "kich1", "\x1b[L", X(0x52)},
        {"cons25", "kdch1", "\x7f", X(0x53)},   // Backspace elsewhere
        {"cons25", "kbs", "\x08", {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.capability);
        std::string error;
        ASSERT_TRUE(load(c.type, error)) << error;
        EXPECT_EQ(key_string(c.capability), c.bytes);
        KeyDecoder decoder(term::key_strings());
        EXPECT_EQ(dos_codes(decoder.feed(c.bytes)), c.codes);
    }
}

// rxvt sends Shift-F1 and Shift-F2 as F11 and F12, and numbers its shifted
// keys from there; the Linux console and the rest from Shift-F1.
TEST(TerminalKeys, ShiftedFunctionKeysFollowTheTerminalType)
{
    const std::pair<const char*, ShiftedFkeys> cases[] = {
        {"rxvt", ShiftedFkeys::from_f3},           {"rxvt-unicode-256color", ShiftedFkeys::from_f3},
        {"Eterm", ShiftedFkeys::from_f3},          {"linux", ShiftedFkeys::from_f1},
        {"xterm-256color", ShiftedFkeys::from_f1}, {"screen", ShiftedFkeys::from_f1},
    };
    for (const auto& [type, shifted] : cases) {
        setenv("TERM", type, 1);
        EXPECT_EQ(term::shifted_fkeys(), shifted) << type;
    }
    // Shift-F4 as each sends it.
    setenv("TERM", "linux", 1);
    EXPECT_EQ(KeyDecoder({}, term::shifted_fkeys()).feed("\x1b[29~"), std::vector<Key>{Key::named(KeyName::f4, mod::shift)});
    setenv("TERM", "rxvt-unicode", 1);
    EXPECT_EQ(KeyDecoder({}, term::shifted_fkeys()).feed("\x1b[26~"), std::vector<Key>{Key::named(KeyName::f4, mod::shift)});
}

}  // namespace
}  // namespace tap
