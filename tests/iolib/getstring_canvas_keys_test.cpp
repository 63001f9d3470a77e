// Keys a caller binds beyond the field editor's table (canvas mode's), and
// what they do without the binding.
#include "iolib/getstring.h"
#include "iolib/retcodes.h"
#include "platform/keycodes.h"
#include "tests/iolib/fixture.h"

namespace tap::test {
namespace {

using namespace retcode;

struct KeyCase {
    const char* name;
    Keys keys;
    int with;     // the exit code with the keys bound
    int without;  // and without it (-1: the key is ignored; Enter ends the field)
};

// Bindings as canvas mode's: three Alt keys, and ^Q R and ^Q C to rows of their own.
int alt_keys(const Key& k)
{
    if (k.alt_with('i'))
        return alt_i;
    if (k.alt_with('s'))
        return alt_s;
    if (k.alt_with('w'))
        return alt_w;
    return -1;
}

int quick_rows(int second)
{
    switch (second) {
    case 'R':
    case ctrl('L'): return first_row;
    case 'C':
    case ctrl('C'): return last_row;
    default: return -1;
    }
}

const FieldKeys bound = {alt_keys, quick_rows};

TEST_F(IolibTest, CanvasKeysEndTheFieldOnlyWhenBound)
{
    const KeyCase cases[] = {
        {"Alt-I", {Key::character('i', mod::alt)}, alt_i, -1},
        {"Alt-S", {Key::character('s', mod::alt)}, alt_s, -1},
        {"Alt-W", {Key::character('w', mod::alt)}, alt_w, -1},
        {"^Q R", {17, 'R'}, first_row, top},
        {"^Q r", {17, 'r'}, first_row, top},
        {"^Q ^L", {17, 12}, first_row, top},
        {"^Q C", {17, 'C'}, last_row, bottom},
        {"^Q ^C", {17, 3}, last_row, bottom},
        {"^R stays PgUp's code", {18}, top, top},
        {"PgDn stays its code", {KeyName::pgdn}, bottom, bottom},
        {"Alt-J is no command", {Key::character('j', mod::alt)}, -1, -1},
        {"Alt-Ctrl-I is no Alt-I", {Key::character('i', mod::alt | mod::ctrl)}, -1, -1},
        {"Alt-Tab is no Alt-I", {Key::character(keycode::tab, mod::alt)}, -1, -1},
        {"Shift-F4", {Key::named(KeyName::f4, mod::shift)}, -1, -1},
    };
    for (const KeyCase& k : cases) {
        for (const int on : {1, 0}) {
            SCOPED_TRACE(std::string(k.name) + (on ? " bound" : " not bound"));
            Keys script_keys = k.keys;
            script_keys.push_back(13);
            script(script_keys);
            std::string field = "abcde";
            int col = 2;
            const int code = on ? getstring(1, 1, &col, field.data(), 5, bound) : getstring(1, 1, &col, field.data(), 5);
            const FieldRun r{code, col, field};
            const int expected = on ? k.with : k.without;
            EXPECT_EQ(r.code, expected < 0 ? unchanged : expected);
            EXPECT_EQ(r.text, "abcde");
            EXPECT_EQ(keys.keys_left(), expected < 0 ? 0u : 1u);
            while (keys.keys_left() > 0)
                keys.readkey();
        }
    }
}

// A caller's claim: the keys it claims end the field before the field
// editor acts on them, and come back whole; the others do what they did.
TEST_F(IolibTest, ClaimedKeysEndTheFieldAndComeBackWhole)
{
    Mouse m;
    m.button = MouseButton::left;
    m.x = 7;
    m.y = 3;
    const Key mouse = Key::mouse_event(m);
    const Key shift_up = Key::named(KeyName::up, mod::shift);
    struct Claim {
        const char* name;
        Key key;
    };
    const Claim claims[] = {
        {"Alt-B", Key::character('b', mod::alt)},
        {"Alt-I, which the keys bind too", Key::character('i', mod::alt)},
        {"Shift+Up", shift_up},
        {"a mouse press", mouse},
        {"Space", Key::character(' ')},
        {"Up", Key::named(KeyName::up)},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.name);
        KeyClaim claim;
        claim.claims = [&](const Key& k) { return k == c.key; };
        script({Key::character('x'), Key::named(KeyName::left), c.key, 13});
        char field[8] = "abcde";
        int col = 1;
        EXPECT_EQ(getstring(1, 1, &col, field, 5, bound, claim), retcode::claimed);
        EXPECT_EQ(claim.taken, c.key);
        EXPECT_STREQ(field, "axcde");  // typed and moved as before the claimed key
        EXPECT_EQ(col, 1);
        EXPECT_EQ(keys.keys_left(), 1u);
        keys.readkey();
    }
    // Without claims the same call is the plain field editor.
    KeyClaim none;
    script({Key::character(' '), shift_up, mouse, 13});
    char field[8] = "abcde";
    int col = 0;
    EXPECT_EQ(getstring(1, 1, &col, field, 5, bound, none), retcode::done);
    EXPECT_STREQ(field, " bcde");
}

}  // namespace
}  // namespace tap::test
