#pragma once
// The DOS console services the program uses, acting on the emulated page.
// Console output and standard output share one cursor and one text attribute.
#include <functional>
#include <string>
#include <string_view>

#include "platform/ansidriver.h"
#include "platform/consolestate.h"
#include "platform/host.h"
#include "platform/key.h"

namespace tap::con {

// The shared cursor and attribute: the console owns them and hands them to
// the ANSI driver of standard output, which moves and changes them too.
State& state();

void textcolor(int color);       // foreground 0-15, plus the blink bit 128
void textbackground(int color);  // background: low three bits only
void clrscr();                   // blanks in the text attribute, cursor home
void gotoxy(int x, int y);       // ignored outside the page
int wherex();
int wherey();
void clreol();                   // blanks from the cursor to the last column; cursor stays
void cputs(std::string_view text);
void cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int columns();                   // text columns of the page: 80, or the terminal's in canvas mode
int rows();                      // text rows of the page: 25, or the terminal's in canvas mode
// Canvas mode: the page takes the screen's size, never less than 80 x 25
// (fit_page), and from now on a key read can tell of a new size.
bool follow_screen(unsigned char attr);
// The page takes the screen's size (at least 80 x 25), every cell a blank in
// attr, if it has another; true when it did. The cursor stays on the page.
bool fit_page(unsigned char attr);
// Byte offset of cell (x, y), from 1, on a page of the current mode; long
// long, so that any int coordinates give a representable (if off-page) one.
long long mode_offset(int x, int y);

// Shows the page with text on row y (from 1, the rest of the row blank) in
// attr, the cursor behind it, without changing the page: a note while a long
// job runs, gone from the screen at the next wait.
void show_over(int y, std::string_view text, unsigned char attr);

void bell();                     // the console bell
void tone(int hz, int ms);       // the speaker
void delay(int ms);              // shows the page, then waits
void breakcheck();               // serves a waiting stop signal (a long job calls it)

Key getkey();                    // one key, not echoed
// The same, or Key::resized() when the screen took a new size (after
// follow_screen()), which getkey passes over.
Key getkey_or_resize();
void report_mouse(bool on);      // mouse events among the keys, where the terminal reports them
CellSize cell_pixels();          // a cell's size in pixels, 0 where not known
// Runs f once, as soon as the next key has been read: for a note that stays
// on the screen until the user's first key. nullptr cancels it.
void after_next_key(std::function<void()> f);
Key getkey_echo();               // one key; a character typed is echoed at the cursor

// Standard output, rendered into the page by the ANSI driver.
void stdout_write(std::string_view bytes);
// That driver, rendering into the video page at the console's state.
ansi::Driver& stdout_driver();
void stdout_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A line from standard input (the keyboard), echoed, with Backspace; no line end.
std::string readline();

}  // namespace tap::con
