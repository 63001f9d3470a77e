/*
 * Writes text into the cells of the video page at one shared cursor and attribute, and reads keys
 * through the host. Changing a cell does not show it: the page is presented as a frame before a
 * wait for a key, a delay or a tone. cputs handles a few controls itself, while stdout_write goes
 * through the ANSI driver, which works on the same state, so the two can be mixed. The cursor
 * counts from 1 and must stay on the page, because put_glyph and clreol compute cell offsets from
 * it without a check.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/ansidriver.h"
#include "platform/host.h"
#include "platform/textpage.h"

namespace tap::con {

namespace {

State console;

std::string vformat(const char* fmt, va_list args)
{
    // The measuring pass uses up a va_list, so it gets a copy and args stays fresh for the second
    // pass. A formatting error gives an empty string.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

void linefeed()
{
    if (console.y < videopage().rows())
        ++console.y;
    else
        scroll_page_up(videopage(), console.attr);
}

void put_glyph(unsigned char ch)
{
    const int at = videopage().offset(console.x, console.y);
    videopage()[at] = ch;
    videopage()[at + 1] = console.attr;
    // The wrap comes at once, not at the next glyph, so a glyph in the last cell of the last row
    // already scrolls the page.
    if (++console.x > videopage().cols()) {
        console.x = 1;
        linefeed();
    }
}

// Backspace while reading a line: the echoed character goes.
void erase_left()
{
    if (console.x == 1)
        return;
    --console.x;
    videopage()[videopage().offset(console.x, console.y)] = ' ';
}

}  // namespace

State& state() { return console; }

// Keeps the background bits and replaces the rest: colour 12 on 0x17 gives 0x1C. A colour without
// 128 also turns blinking off, while textbackground leaves it as it was.
void textcolor(int color) { console.attr = static_cast<unsigned char>((console.attr & 0x70) | (color & 0x8F)); }

void textbackground(int color)
{
    console.attr = static_cast<unsigned char>((console.attr & 0x8F) | ((color & 0x07) << 4));
}

void clrscr()
{
    blank_cells(videopage().data(), videopage().rows() * videopage().cols(), console.attr);
    console.x = 1;
    console.y = 1;
}

void gotoxy(int x, int y)
{
    if (x < 1 || x > videopage().cols() || y < 1 || y > videopage().rows())
        return;
    console.x = x;
    console.y = y;
}

int wherex() { return console.x; }
int wherey() { return console.y; }

void clreol()
{
    blank_cells(videopage().data() + videopage().offset(console.x, console.y), videopage().cols() - console.x + 1,
                console.attr);
}

// Console output handles the bell, backspace, line feed (down only, as the
// DOS console does) and carriage return; every other byte is a glyph.
void cputs(std::string_view text)
{
    for (const char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        switch (ch) {
        case 7: bell(); break;
        // Moves only; the character stays in its cell, where erase_left would blank it.
        case 8: if (console.x > 1) --console.x; break;
        case 10: linefeed(); break;
        case 13: console.x = 1; break;
        default: put_glyph(ch); break;
        }
    }
}

void cprintf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::string text = vformat(fmt, args);
    va_end(args);
    // An escape sequence in the text is drawn as glyphs here; stdout_printf has it interpreted.
    cputs(text);
}

int columns() { return videopage().cols(); }
int rows() { return videopage().rows(); }

bool follow_screen(unsigned char attr)
{
    host().report_resizes();
    return fit_page(attr);
}

bool fit_page(unsigned char attr)
{
    const Geometry screen = host().screen();
    // Each dimension is raised on its own: a screen of 20 rows and 120 columns gives a page of 25
    // by 120.
    const Geometry fit{.rows = std::max(page_rows, screen.rows), .cols = std::max(page_cols, screen.cols)};
    if (fit == videopage().geometry())
        return false;
    videopage().reshape(fit, attr);
    // The new page can be smaller than the old one, which would leave the cursor outside it.
    console.x = std::min(console.x, fit.cols);
    console.y = std::min(console.y, fit.rows);
    return true;
}

long long mode_offset(int x, int y)
{
    // Widened before the subtraction, so that even the lowest int does not overflow. Cell (1, 2)
    // at 80 columns gives 160.
    return ((static_cast<long long>(y) - 1) * columns() + (static_cast<long long>(x) - 1)) * 2;
}

namespace {
// The frame the host shows while the program waits. One frame is kept and
// filled in at each wait, so that the page is copied into cells it already
// has instead of new ones.
const Frame& frame()
{
    static Frame waiting;
    waiting.page = videopage();
    waiting.cursor_x = console.x;
    waiting.cursor_y = console.y;
    waiting.border = border_color();
    waiting.bright_backgrounds = bright_backgrounds();
    return waiting;
}
}  // namespace

void show_over(int y, std::string_view text, unsigned char attr)
{
    const vscreen& page = videopage();
    if (y < 1 || y > page.rows())
        return;
    // The frame holds its own copy of the page, so the note is written there and the next wait
    // presents the page without it.
    Frame over{.page = page, .cursor_y = y, .border = border_color(), .bright_backgrounds = bright_backgrounds()};
    const int n = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(page.cols())));
    blank_cells(over.page.row(y), page.cols(), attr);
    for (int i = 0; i < n; ++i)
        over.page[static_cast<size_t>(page.offset(i + 1, y))] = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    // Text that fills the row leaves the cursor on the last column, not past it.
    over.cursor_x = std::min(n + 1, page.cols());
    host().present(over);
}

void bell() { host().bell(); }
void breakcheck() { host().breakcheck(); }
void tone(int hz, int ms)
{
    host().present(frame());
    host().tone(hz, ms);
}

void delay(int ms)
{
    host().present(frame());
    host().sleep(ms);
}

namespace {
std::function<void()> next_key_hook;
}  // namespace

void after_next_key(std::function<void()> f) { next_key_hook = std::move(f); }

Key getkey_or_resize()
{
    host().present(frame());
    const Key key = host().readkey();
    // Returned before the hook is looked at: a resize is no key, so the note waits on.
    if (key.kind == Key::Kind::resize)
        return key;
    if (next_key_hook) {
        // Moved out and cleared before the call, so that f may set a new hook or read a key itself
        // without being run again.
        const std::function<void()> f = std::move(next_key_hook);
        next_key_hook = nullptr;
        f();
    }
    return key;
}

Key getkey()
{
    for (;;) {
        const Key key = getkey_or_resize();
        if (key.kind != Key::Kind::resize)
            return key;
    }
}

void report_mouse(bool on) { host().report_mouse(on); }

CellSize cell_pixels() { return host().cell_pixels(); }

Key getkey_echo()
{
    const Key key = getkey();
    if (key.typed())
        cputs(std::string(1, static_cast<char>(key.ch)));
    return key;
}

ansi::Driver& stdout_driver()
{
    // Built at the first call and kept. The surface holds a reference to the page, so videopage
    // must go on returning the same object; fit_page reshapes it in place.
    static ansi::PageSurface page(videopage());
    static ansi::Driver driver(page, console);
    return driver;
}

void stdout_write(std::string_view bytes) { stdout_driver().write(bytes); }

void stdout_printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::string text = vformat(fmt, args);
    va_end(args);
    stdout_write(text);
}

std::string readline()
{
    std::string line;
    for (;;) {
        const Key k = getkey();
        if (!k.typed())
            continue;  // an extended key
        const int key = k.ch;
        if (key == keycode::enter)
            break;
        if (key == keycode::backspace) {
            if (!line.empty()) {
                line.pop_back();
                erase_left();
            }
            continue;
        }
        // Other control codes and DEL are neither stored nor echoed, so an ESC typed here cannot
        // start a sequence in the driver.
        if (key < 32 || key == 127)
            continue;
        line.push_back(static_cast<char>(key));
        stdout_write(std::string_view(&line.back(), 1));
    }
    stdout_write("\r\n");
    return line;
}

}  // namespace tap::con
