#include "iolib/getstring.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "iolib/directvideo.h"
#include "iolib/retcodes.h"
#include "iolib/fieldops.h"
#include "iolib/settings.h"
#include "iolib/sound.h"
#include "iolib/textutil.h"
#include "platform/console.h"
#include "platform/keycodes.h"

namespace tap {

namespace {

// What an extended key does: end the field with a code, stand for a control
// character, or nothing at all.
struct Extended {
    enum Kind { ends, control, ignored } kind;
    int value;
};

Extended extended_key(int scan_code)
{
    if (scan_code >= scan::F1 && scan_code <= scan::F10)
        return {Extended::ends, retcode::fkey(scan_code - scan::F1 + 1)};
    switch (scan_code) {
    case scan::Home: return {Extended::ends, retcode::home};
    case scan::End: return {Extended::ends, retcode::end};
    case scan::Up: return {Extended::control, ctrl('E')};
    case scan::PgUp: return {Extended::control, ctrl('R')};
    case scan::Left: return {Extended::control, ctrl('S')};
    case scan::Right: return {Extended::control, ctrl('D')};
    case scan::Down: return {Extended::control, ctrl('X')};
    case scan::PgDn: return {Extended::control, ctrl('C')};
    case scan::Ins: return {Extended::control, ctrl('V')};
    case scan::Del: return {Extended::control, ctrl('G')};
    default: return {Extended::ignored, 0};
    }
}

// Marks in the cell left of a field wider than its view: text hidden to
// the left, to the right, or on both sides.
constexpr char hidden_left = 0x11;   // CP437 left-pointing triangle
constexpr char hidden_right = 0x10;  // right-pointing triangle
constexpr char hidden_both = 0x1D;   // left-right arrow

// The field being edited: its place, its text and the cursor column. The
// view shows width characters from column first on; when the field is no
// wider than its view, first stays 0 and the whole text shows.
struct Field {
    int x;
    int y;
    int len;
    char* st;
    int n;
    const std::string& model;
    const std::string& blankfield;
    int width;
    ClearedField* cleared;
    const FieldKeys& keys;
    KeyClaim* claim;
    const FieldEdits& edits;
    int first = 0;
    bool changed = false;  // the last key changed the text or its colours
    bool windowed = false;  // the caller scrolls the view: first stays

    int last() const { return len - 1; }
    bool scrolls() const { return width < len; }
    bool in_view() const { return n >= first && n < first + width; }
    bool coloured() const { return edits.attrs != nullptr; }
    void show() const
    {
        if (!scrolls()) {
            sputsxy(x, y, st);
            return;
        }
        sputsxy(x, y, std::string(st + first, static_cast<size_t>(width)).c_str());
        if (!windowed)
            show_hidden();
    }
    // A coloured field after its characters and colours moved: the cells
    // from column from on, with their colours (those before keep what the
    // screen shows there).
    void show_from(int from) const
    {
        for (int i = std::max(from - first, 0); i < std::min(width, len - first); ++i)
            cputchxy(x + i, y, st[first + i], static_cast<unsigned char>(edits.attrs[first + i]));
        if (scrolls() && !windowed)
            show_hidden();
    }
    void show_hidden() const
    {
        const bool left = first > 0;
        const bool right = std::any_of(st + first + width, st + len, [](char ch) { return ch != ' '; });
        sputchxy(x - 1, y, left && right ? hidden_both : left ? hidden_left : right ? hidden_right : ' ');
    }
    // Scrolls the view so that the cursor column is in it.
    void follow()
    {
        if (windowed)
            return;
        const int before = first;
        first = std::clamp(first, n - width + 1, n);
        if (first != before)
            show();
    }
    int screen_x() const { return x + n - first; }
};

// Results of one key besides an exit code.
constexpr int keep_editing = -1;  // an in-field operation was done
constexpr int refused = -2;       // nothing was done, not even the column display

void show_mode() { sputsxy(insertx, inserty, insert ? " INSERT    " : " OVERWRITE "); }

void show_column(int n)
{
    std::array<char, 16> temp{};
    std::snprintf(temp.data(), temp.size(), "%3d", n + 1);
    sputsxy(colx, coly, temp.data());
}

// Colours move with their characters: cells [from, last) take those of
// [from + by, last + by), or (by < 0) the other way round.
void shift_colours(Field& f, int from, int by)
{
    char* a = f.edits.attrs;
    if (by > 0)
        std::copy_backward(a + from, a + f.last(), a + f.last() + 1);
    else
        std::copy(a + from - by, a + f.len, a + from);
}

void type_char(Field& f, char ch)
{
    f.changed = true;
    if (insert) {
        for (int i = f.last(); i > f.n; --i)
            f.st[i] = f.st[i - 1];
        f.st[f.n] = ch;
        if (f.coloured()) {
            shift_colours(f, f.n, 1);
            f.edits.attrs[f.n] = static_cast<char>(f.edits.attr);
            f.show_from(f.n);
        } else {
            f.show();
        }
    } else if (f.coloured()) {
        f.st[f.n] = ch;
        f.edits.attrs[f.n] = static_cast<char>(f.edits.attr);
        cputchxy(f.screen_x(), f.y, ch, f.edits.attr);
    } else {
        f.st[f.n] = ch;
        sputchxy(f.screen_x(), f.y, ch);
    }
    ++f.n;
}

void delete_char(Field& f)
{
    f.changed = true;
    for (int i = f.n; i < f.last(); ++i)
        f.st[i] = f.st[i + 1];
    f.st[f.last()] = ' ';
    if (f.coloured()) {
        shift_colours(f, f.n, -1);
        f.show_from(f.n);
    } else {
        f.show();
    }
}

void delete_word(Field& f)
{
    f.changed = true;
    const int p = field::word_run_end(f.st, f.n, f.len);
    strdel(f.st, f.n, p - f.n);
    pad(f.st, f.len);
    if (f.coloured() && p > f.n) {
        const char lastattr = f.edits.attrs[f.last()];
        shift_colours(f, f.n, -(p - f.n));
        std::fill(f.edits.attrs + f.len - (p - f.n), f.edits.attrs + f.len, lastattr);
        f.show_from(f.n);
    } else {
        f.show();
    }
}

// The second key of ^Q, read without extended-key handling: an extended key
// is no second key.
int quick_command(Field& f)
{
    int key = dos_code(con::getkey());
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    if (const int code = f.keys.quick ? f.keys.quick(key) : -1; code >= 0)
        return code;
    switch (key) {
    case 'D':
    case ctrl('D'): f.n = field::end_of_text(f.st, f.len); return keep_editing;
    case 'S': f.n = field::start_of_text(f.st, f.len); return keep_editing;
    case 'R':
    case ctrl('L'): return retcode::top;
    case 'C':
    case ctrl('C'): return retcode::bottom;
    default: con::bell(); return refused;
    }
}

int handle_key(Field& f, int key)
{
    switch (key) {
    case ctrl('A'): f.n = field::word_left(f.st, f.n); break;
    case ctrl('B'): return retcode::ctrl_b;
    case ctrl('C'): return retcode::bottom;
    case ctrl('D'):
        if (f.n == f.last())
            return retcode::right_edge;
        ++f.n;
        break;
    case ctrl('E'): return retcode::up;
    case ctrl('F'): f.n = field::word_right(f.st, f.n, f.len); break;
    case ctrl('G'): delete_char(f); break;
    case keycode::backspace:
        if (f.n > 0)
            --f.n;
        break;
    case keycode::tab: f.n = field::next_tab(f.n, f.len); break;
    case ctrl('J'): ++f.n; break;
    case ctrl('K'): return retcode::ctrl_k;
    case ctrl('L'): return retcode::ctrl_l;
    case keycode::enter: return f.model == f.st ? retcode::unchanged : retcode::done;
    case ctrl('N'): return retcode::ctrl_n;
    case ctrl('Q'): return quick_command(f);
    case ctrl('R'): return retcode::top;
    case ctrl('S'):
        if (f.n == 0)
            return retcode::left_edge;
        --f.n;
        break;
    case ctrl('T'): delete_word(f); break;
    case ctrl('U'): return retcode::ctrl_u;
    case ctrl('V'):
        insert = insert ? 0 : 1;
        show_mode();
        break;
    case ctrl('W'): return retcode::ctrl_w;
    case ctrl('X'): return retcode::down;
    case ctrl('Y'):
        if (f.cleared != nullptr)
            *f.cleared = {std::string(f.st, static_cast<size_t>(f.len)), f.n};
        std::memcpy(f.st, f.blankfield.data(), f.blankfield.size());
        f.n = 0;
        f.first = 0;
        f.show();
        return retcode::ctrl_y;
    case ctrl('Z'): return retcode::ctrl_z;
    case keycode::esc: return retcode::esc;
    default: type_char(f, static_cast<char>(key)); break;
    }
    return keep_editing;
}

// The key loop: returns the exit code with the cursor column left in f.n.
int edit_field(Field& f)
{
    for (;;) {
        f.follow();
        if (f.windowed && !f.in_view())
            return retcode::sideways;  // a window's caller scrolls it
        con::gotoxy(f.screen_x(), f.y);
        const Key k = con::getkey_or_resize();
        if (f.claim != nullptr && f.claim->claims && f.claim->claims(k)) {
            f.claim->taken = k;
            return retcode::claimed;
        }
        int key = dos_code(k);
        if (key == 0) {
            const Extended ext = extended_key(dos_scan(k));
            if (ext.kind == Extended::ignored) {
                if (const int code = f.keys.key ? f.keys.key(k) : -1; code >= 0)
                    return code;
                continue;
            }
            if (ext.kind == Extended::ends)
                return ext.value;
            key = ext.value;
        }
        const int before = f.n;
        f.changed = false;
        const int result = handle_key(f, key);
        if (f.changed && f.edits.changed)
            f.edits.changed(before, f.n);
        if (result >= 0)
            return result;
        if (result == keep_editing && colx != 0)
            show_column(f.n);
        if (f.n > f.last()) {  // ran past the last column
            if (!nobeep)
                beep();
            return retcode::done;
        }
    }
}

void cut_trailing_blanks(char* st, int len)
{
    if (st[0] == '\0')
        return;
    int end = len;
    while (end > 0 && st[end - 1] == ' ')
        --end;
    st[end] = '\0';
}

void mark_sides(int x, int y, int len, char mark)
{
    sputchxy(x - 1, y, mark);
    sputchxy(x + len, y, mark);
}

}  // namespace

namespace {

const FieldKeys no_keys;
const FieldEdits no_edits;

int edit_string(int x, int y, int* c, char* st, int len, int width, ClearedField* cleared, const FieldKeys& keys,
                KeyClaim* claim = nullptr, const FieldEdits& edits = no_edits, const FieldWindow* window = nullptr)
{
    if (len < 1) {  // no field to edit
        *c = 0;
        return retcode::done;
    }
    if (colons)
        mark_sides(x, y, std::min(len, width), ':');
    show_mode();
    const std::string model(st);
    const std::string blankfield(static_cast<size_t>(len), ' ');
    pad(st, len);
    Field f{x, y, len, st, std::clamp(*c, 0, len - 1), model, blankfield, std::clamp(width, 1, len), cleared, keys,
            claim, edits};
    f.first = std::max(0, f.n - f.width + 1);
    if (window != nullptr && f.scrolls()) {
        f.windowed = true;
        f.first = std::clamp(window->first, 0, len - f.width);
    }
    f.show();
    const int code = edit_field(f);

    if (trimblanks)
        cut_trailing_blanks(st, len);
    if (colons)
        mark_sides(x, y, std::min(len, width), ' ');
    *c = f.n;
    return code;
}

}  // namespace

int getstring(int x, int y, int* c, char* st, int len) { return edit_string(x, y, c, st, len, len, nullptr, no_keys); }

int getstring(int x, int y, int* c, char* st, int len, int width)
{
    return edit_string(x, y, c, st, len, width, nullptr, no_keys);
}

int getstring(int x, int y, int* c, char* st, int len, int width, ClearedField* cleared)
{
    return edit_string(x, y, c, st, len, width, cleared, no_keys);
}

int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys)
{
    return edit_string(x, y, c, st, len, len, nullptr, keys);
}

int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys, KeyClaim& claim)
{
    return edit_string(x, y, c, st, len, len, nullptr, keys, &claim);
}

int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys, KeyClaim& claim, const FieldEdits& edits)
{
    return edit_string(x, y, c, st, len, len, nullptr, keys, &claim, edits);
}

int getstring(int x, int y, int* c, char* st, int len, const FieldKeys& keys, KeyClaim& claim,
              const FieldEdits& edits, FieldWindow window)
{
    return edit_string(x, y, c, st, len, std::min(window.width, len), nullptr, keys, &claim, edits, &window);
}

}  // namespace tap
