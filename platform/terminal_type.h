#pragma once
// The terminal's type description (terminfo), read apart from the presenter:
// <term.h> defines macros named like common words (lines, bell, columns).
#include <string>

namespace tap::term {

// The terminal type named by TERM must be known and able to place the
// cursor. Checked before curses starts, which would otherwise paint a dumb
// terminal with blanks. On failure, error says why.
bool usable_terminal_type(std::string& error);

// A string capability of the current terminal without its padding delays
// ($<5>), or empty when the terminal has none.
std::string capability(const char* name);

}  // namespace tap::term
