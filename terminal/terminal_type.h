#pragma once
// The terminal's type description (terminfo), read apart from the presenter:
// <term.h> defines macros named like common words (lines, bell, columns).
#include <optional>
#include <string>

#include <vector>

#include "terminal/glyphs.h"
#include "terminal/keyboard.h"
#include "terminal/palette.h"
#include "terminal/termcodes.h"

namespace tap::term {

// The terminal type named by TERM must be known and able to place the
// cursor. Checked before the terminal is taken, which would otherwise be
// painted with nonsense. Loads the description that the functions below
// read. On failure, error says why.
bool usable_terminal_type(std::string& error);

// A string capability of the current terminal without its padding delays
// ($<5>), or empty when the terminal has none.
std::string capability(const char* name);

// What the description and the environment say about colours.
ColorFacts colour_facts();
// The colours to use (forced: as asked), and the control strings the frame
// writer uses for them.
ColorDepth colour_depth(std::optional<ColorDepth> forced = std::nullopt);
TermCodes terminal_codes(ColorDepth depth);
TermCodes terminal_codes();

// The glyphs for this terminal: UTF-8 where it takes UTF-8, otherwise ASCII
// with its line-drawing set where it has one.
Glyphs terminal_glyphs(bool utf8);

// What the terminal's keys send, as its description says (kf1-kf10, khome,
// kend, kpp, knp, kich1, kdch1, the arrows, kbs), with those keys. Keys it
// gives no string for are left out.
std::vector<KeyString> key_strings();

// Whether the terminal reports the mouse: its description has kmous, or
// TERM names an xterm or one of its kind.
bool reports_mouse();
// TERM names an xterm or one of its kind: a terminal that reads (answers or
// ignores) DECRQM questions about modes.
bool xterm_type();

// Where the terminal (TERM) puts its shifted function keys: rxvt and its
// kin from Shift-F3 on, the rest from Shift-F1 on.
ShiftedFkeys shifted_fkeys();

}  // namespace tap::term
