// The editing loop itself over random key scripts, with no terminal: a small
// canvas (canvas mode) or the workspace (the default mode), keys from the
// scripted host the app tests use. The first bytes choose the mode, colour
// synch, the box set, the canvas's height and what the grids hold; every byte
// after them is one key. When the script is spent, Esc and End are pressed
// until the loop ends (pickers and questions close on Esc).
//
// Checked: whenever the loop waits for a key, the status line's row lies
// within the canvas's height (22 in the default mode); when it ends, the
// canvas is 1-9,999 rows in grids of exactly that size and every row of
// either mode still ends in its NUL. The sanitizers catch the rest.
//
// The seeds and the kept crashes (tests/fuzz/corpus/loop, regressions/loop)
// are inputs in this layout: a change to the key table or to the first
// bytes' meaning changes what they do, and they are made again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ansifile/canvas.h"
#include "ansifile/workspace.h"
#include "app/edit.h"
#include "app/editor.h"
#include "app/startup.h"
#include "ioedc/boxchars.h"
#include "iolib/pagebuf.h"
#include "iolib/settings.h"
#include "platform/key.h"
#include "platform/textpage.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/page.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace tap;

Key typed(int code) { return Key::character(static_cast<unsigned char>(code)); }
Key named(KeyName n, std::uint8_t mods = 0) { return Key::named(n, mods); }
Key ctrl(char letter) { return typed(letter - '@'); }
Key mouse(MouseButton b, MouseAction a, int x, int y)
{
    Mouse m;
    m.button = b;
    m.action = a;
    m.x = x;
    m.y = y;
    return Key::mouse_event(m);
}

// Every key the loop and its pickers take, End and ^W left out (they would
// end the run at once) and Alt-W (it writes a file), and a few that nothing
// binds. Letters cover the ^Q sequences (R, C, S, D), the zap answer and hex
// digits for the pickers.
const std::vector<Key>& keytable()
{
    static const std::vector<Key> keys = {
        typed('a'), typed('Z'), typed('0'), typed('7'), typed('f'), typed('y'), typed('Y'), typed('R'),
        typed('C'), typed('S'), typed('D'), typed('r'), typed('c'), typed(' '), typed(0xC4), typed(0xB3),
        typed(13), typed(27), typed(9), typed(8),
        ctrl('A'), ctrl('B'), ctrl('C'), ctrl('D'), ctrl('E'), ctrl('F'), ctrl('G'), ctrl('J'),
        ctrl('K'), ctrl('L'), ctrl('N'), ctrl('O'), ctrl('Q'), ctrl('R'), ctrl('S'), ctrl('T'),
        ctrl('U'), ctrl('V'), ctrl('X'), ctrl('Y'), ctrl('Z'),
        named(KeyName::f1), named(KeyName::f2), named(KeyName::f3), named(KeyName::f4),
        named(KeyName::f5), named(KeyName::f6), named(KeyName::f7), named(KeyName::f8),
        named(KeyName::f9), named(KeyName::f10),
        named(KeyName::home), named(KeyName::up), named(KeyName::pgup), named(KeyName::left),
        named(KeyName::right), named(KeyName::down), named(KeyName::pgdn), named(KeyName::ins),
        named(KeyName::del),
        Key::character('i', mod::alt), Key::character('s', mod::alt),
        named(KeyName::f11), named(KeyName::up, mod::shift), Key::unknown(),
        // Canvas mode's blocks, brush and mouse; T, G, B and A answer them.
        Key::character('b', mod::alt), Key::character('c', mod::alt), Key::character('x', mod::alt),
        Key::character('v', mod::alt), Key::character('m', mod::alt), Key::character('h', mod::alt),
        Key::character('j', mod::alt), Key::character('f', mod::alt), Key::character('e', mod::alt),
        Key::character('d', mod::alt), typed('t'), typed('g'), typed('b'), typed('A'),
        named(KeyName::down, mod::shift), named(KeyName::left, mod::shift), named(KeyName::right, mod::shift),
        mouse(MouseButton::left, MouseAction::press, 5, 3), mouse(MouseButton::left, MouseAction::drag, 40, 20),
        mouse(MouseButton::left, MouseAction::release, 40, 20), mouse(MouseButton::right, MouseAction::press, 70, 2),
        mouse(MouseButton::right, MouseAction::drag, 3, 23), mouse(MouseButton::right, MouseAction::release, 3, 23),
        mouse(MouseButton::wheel_down, MouseAction::press, 9, 9), mouse(MouseButton::wheel_up, MouseAction::press, 9, 9),
        mouse(MouseButton::left, MouseAction::press, 14, 25),
        // Canvas mode's drawing keys and redo, after the keys above so that
        // inputs made for those still press the same keys.
        Key::character('1', mod::alt), Key::character('5', mod::alt), Key::character('0', mod::alt),
        Key::character(',', mod::alt), Key::character('.', mod::alt), Key::character('t', mod::alt),
        Key::character('p', mod::alt), Key::character('r', mod::alt), named(KeyName::f4, mod::shift),
        named(KeyName::f1, mod::shift),
    };
    return keys;
}

// The scripted host, which after the script presses Esc and End until the
// loop ends, and checks the status line at every wait.
class FuzzHost : public test::ScriptedHost {
public:
    const Canvas* canvas = nullptr;  // canvas mode: the canvas being edited

    Key readkey() override
    {
        check_status();
        if (keys_left() > 0)
            return ScriptedHost::readkey();
        TAP_FUZZ_CHECK(++extra < 2000);  // the loop leaves on End, whatever is open
        return extra % 2 == 1 ? typed(27) : named(KeyName::end);
    }

private:
    int extra = 0;

    // Row 24 while the loop waits in a row: "Row:" and the cursor's row from
    // 1, and in canvas mode "of " and the height at column 43. Questions and
    // prompts that cover it are skipped.
    void check_status()
    {
        const std::string line = test::page_row(24);
        int row = 0;
        if (std::sscanf(line.c_str(), "Row:%d", &row) != 1)
            return;
        TAP_FUZZ_CHECK(row >= 1);
        if (canvas == nullptr) {
            TAP_FUZZ_CHECK(row <= 22);
            return;
        }
        int height = 0;
        TAP_FUZZ_CHECK(line.compare(42, 3, "of ") == 0 && std::sscanf(line.c_str() + 45, "%d", &height) == 1);
        TAP_FUZZ_CHECK(height == canvas->rows);
        TAP_FUZZ_CHECK(row <= height);
    }
};

// A generator for the grids' contents, seeded from the input.
struct Rng {
    std::uint32_t s;
    std::uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

// Cells of text, spaces and the current set's pieces, in a few colours.
void fill_rows(Rng& rng, const BOXCHARS& set, int rows, char* text, char* attrs)
{
    const std::array<char, 8> pieces = {' ', 'x', set.bh, set.bv, set.bc, set.bul, set.blr, set.bhc};
    for (int r = 0; r < rows; ++r) {
        const bool blank_row = rng.next() % 3 == 0;
        for (int c = 0; c < 80; ++c) {
            const std::uint32_t v = rng.next();
            text[r * ws_stride + c] = blank_row ? ' ' : pieces[v % pieces.size()];
            attrs[r * ws_stride + c] = static_cast<char>(v >> 8 & 0x7F);
        }
        text[r * ws_stride + 80] = '\0';
        attrs[r * ws_stride + 80] = '\0';
    }
}

constexpr std::array<const BOXCHARS*, 9> sets = {&single, &duble, &sindub, &dubsin, &ascii,
                                                 &half1,  &half2, &half3,  &solid};

void reset_program()
{
    test::clear_page();
    reset_settings();
    reset_pagebufs();
    startup_settings();
    set_bright_backgrounds(false);
}

void check_rows_end(const char* text, int rows)
{
    for (int r = 0; r < rows; ++r)
        TAP_FUZZ_CHECK(text[r * ws_stride + 80] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const bool canvas_mode = data[0] & 1;
    colorsynch = data[0] >> 1 & 1;
    box = sets[(data[0] >> 2 & 0x0F) % sets.size()];
    // Half of 1-24 rows (^Y blanks a row there), half of 26-49 (^Y takes one
    // away); one canvas in 128 at the height limit or just below it (those
    // are slow: every row command moves 10,000 rows).
    const bool at_limit = (data[0] >> 6) == 3 && data[1] >= 0xF8;
    const int height = at_limit            ? canvas_max_rows - data[1] % 4
                       : (data[1] & 0x40) ? canvas_min_rows + data[1] % 24
                                           : canvas_new_rows + 1 + data[1] % 24;
    Rng rng{static_cast<std::uint32_t>(data[2] << 8 | data[3]) * 2654435761u | 1u};

    reset_program();
    FuzzHost keys;
    const std::vector<Key>& table = keytable();
    for (size_t i = 4; i < size; ++i)
        keys.key(table[data[i] % table.size()]);

    int xp = 0;
    int yp = 0;
    if (canvas_mode) {
        Canvas c = blank_canvas(height);
        fill_rows(rng, *box, std::min(height, 64), c.text.data(), c.attrs.data());
        keys.canvas = &c;
        editcanvas(c, &xp, &yp);
        TAP_FUZZ_CHECK(c.rows >= canvas_min_rows && c.rows <= canvas_max_rows);
        TAP_FUZZ_CHECK(c.text.size() == static_cast<size_t>(c.rows) * ws_stride);
        TAP_FUZZ_CHECK(c.attrs.size() == static_cast<size_t>(c.rows) * ws_stride);
        TAP_FUZZ_CHECK(yp >= 0 && yp < c.rows);
        check_rows_end(c.text.data(), c.rows);
    } else {
        screen.fill(0);
        colormap.fill(15);
        fill_rows(rng, *box, 22, screen.data(), colormap.data());
        const WorkspacePolicy policy;
        edit(workspace(), policy, &xp, &yp);
        TAP_FUZZ_CHECK(yp >= 0 && yp < 22);
        check_rows_end(screen.data(), 22);
    }
    TAP_FUZZ_CHECK(xp >= 0 && xp < 80);
    return 0;
}
