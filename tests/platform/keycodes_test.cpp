// Keys as a DOS key read gives them: a character's code, or 0 and a scan code.
#include "platform/keycodes.h"

#include <gtest/gtest.h>

#include "tests/support/key_print.h"

namespace tap {
namespace {

// One key and what the two DOS-style calls must give for it. A row with a nonzero code leaves scan
// at 0 as a filler that is not compared.
struct Case {
    Key key;
    int code;  // dos_code
    int scan;  // dos_scan, looked at when code is 0
};

// Fills in a button and a position so that the mouse row below tests a real press, which must
// still come out as code 0 with the unbound scan code.
Mouse left_press()
{
    Mouse m;
    m.button = MouseButton::left;
    m.x = 3;
    m.y = 4;
    return m;
}

TEST(DosKeyCodes, EveryKeyAsTheFieldEditorReadsIt)
{
    // ctrl('E') is 5 because E is the fifth letter. 0xB0 and 0xFF must come back as 176 and 255;
    // sign extension would make them negative. F1 to F10 are consecutive, so F7 is 0x3B + 6 =
    // 0x41. A modifier on a named key must not fall back to the plain key: Up gives 0x48, Shift+Up
    // is unbound.
    const Case cases[] = {
        {Key::character('a'), 'a', 0},
        {Key::character(ctrl('E')), 5, 0},
        {Key::character(keycode::esc), 27, 0},
        {Key::character(0xB0), 0xB0, 0},
        {Key::character(0xFF), 0xFF, 0},
        {Key::named(KeyName::f1), 0, 0x3B},
        {Key::named(KeyName::f7), 0, 0x41},
        {Key::named(KeyName::f10), 0, 0x44},
        {Key::named(KeyName::home), 0, 0x47},
        {Key::named(KeyName::up), 0, 0x48},
        {Key::named(KeyName::pgup), 0, 0x49},
        {Key::named(KeyName::left), 0, 0x4B},
        {Key::named(KeyName::right), 0, 0x4D},
        {Key::named(KeyName::end), 0, 0x4F},
        {Key::named(KeyName::down), 0, 0x50},
        {Key::named(KeyName::pgdn), 0, 0x51},
        {Key::named(KeyName::ins), 0, 0x52},
        {Key::named(KeyName::del), 0, 0x53},
        // Alt-I, Alt-S and Alt-W have the PC's codes, in either case.
        {Key::character('i', mod::alt), 0, scan::AltI},
        {Key::character('I', mod::alt), 0, scan::AltI},
        {Key::character('s', mod::alt), 0, scan::AltS},
        {Key::character('S', mod::alt), 0, scan::AltS},
        {Key::character('w', mod::alt), 0, scan::AltW},
        {Key::character('W', mod::alt), 0, scan::AltW},
        // Every other key is unbound.
        {Key::character('j', mod::alt), 0, scan::Unbound},
        {Key::character(ctrl('I'), mod::alt), 0, scan::Unbound},  // Alt+Tab is no Alt-I
        {Key::character(ctrl('S'), mod::alt), 0, scan::Unbound},
        {Key::character('i', mod::alt | mod::ctrl), 0, scan::Unbound},
        {Key::character(keycode::tab, mod::shift), 0, scan::Unbound},
        {Key::character(' ', mod::ctrl), 0, scan::Unbound},
        {Key::named(KeyName::f11), 0, scan::Unbound},
        {Key::named(KeyName::f12), 0, scan::Unbound},
        {Key::named(KeyName::keypad5), 0, scan::Unbound},
        {Key::named(KeyName::up, mod::shift), 0, scan::Unbound},
        {Key::named(KeyName::f4, mod::shift), 0, scan::Unbound},
        {Key::named(KeyName::del, mod::ctrl), 0, scan::Unbound},
        {Key::named(KeyName::home, mod::other), 0, scan::Unbound},
        {Key::mouse_event(left_press()), 0, scan::Unbound},
        {Key::unknown(), 0, scan::Unbound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos_code(c.key), c.code) << describe(c.key);
        // A nonzero code is the whole answer, as in DOS, where only a 0 announces a second value.
        if (c.code == 0) {
            EXPECT_EQ(dos_scan(c.key), c.scan) << describe(c.key);
        }
    }
}

TEST(DosKeyCodes, AltWithMatchesLettersInEitherCaseOnly)
{
    EXPECT_TRUE(Key::character('t', mod::alt).alt_with('T'));
    EXPECT_TRUE(Key::character('T', mod::alt).alt_with('t'));
    EXPECT_TRUE(Key::character('1', mod::alt).alt_with('1'));
    // Only letters may be case-folded: setting bit 0x20 on any character would turn 0x11 into
    // 0x31, and '[' (0x5B) into '{' (0x7B) in the next check.
    EXPECT_FALSE(Key::character(ctrl('Q'), mod::alt).alt_with('1'));  // 0x11 is no '1' (0x31)
    EXPECT_FALSE(Key::character('[', mod::alt).alt_with('{'));
    // The letter matches but Alt is not held; in the next check Alt is held but the key is a named
    // one.
    EXPECT_FALSE(Key::character('t').alt_with('t'));
    EXPECT_FALSE(Key::named(KeyName::f1, mod::alt).alt_with('t'));
}

}  // namespace
}  // namespace tap
