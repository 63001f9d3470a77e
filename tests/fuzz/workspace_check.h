#pragma once
// Workspace checks shared by the loader targets: guard bytes where the loader
// must not write, and what a workspace gives back after it is written and
// loaded again.
#include <string>

#include "ansifile/workspace.h"

namespace tap::fuzz {

inline constexpr char guard_text = 'G';
inline constexpr char guard_attr = static_cast<char>(0xA5);

// Row 24 and column 80 of both grids get guard bytes (column 80 of the text
// grid stays the row terminator, NUL).
void set_guards();
// Rows 0-23 hold 80 characters (no NUL among them); the guards are intact.
void check_loaded_shape();

// Loads a file through the loader, from a cleared console in yellow on black
// as start-up leaves it.
void load(const std::string& path);

// Rows 0-21 of a loaded copy against the workspace that was written: every
// character and attribute bits 0-6 back in place, except the blanks on black
// at the end of a row, which the writer drops and which come back as blanks
// in 0x0E; rows 22 and 23 are blanks in 0x0E.
void check_round_trip(const grid& text, const grid& attrs);

class ScratchFile;
// Writes the workspace text/attrs into file with the writer, loads it back
// and runs both checks above.
void write_load_and_check(ScratchFile& file, const grid& text, const grid& attrs);

}  // namespace tap::fuzz
