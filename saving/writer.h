#pragma once
// Writing the workspace as an ANSI screen file.
#include <string>

#include "saving/saveprompt.h"

namespace tap {

// What savefile returns when Esc at the name asked to go back to editing.
inline constexpr int back_to_editing = 2;

// Asks for the output name on row 25 and writes rows 0-21. changed: the
// workspace is not what was loaded, so leaving it unsaved asks first.
// Returns 1 when written or left without saving, back_to_editing for Esc.
int savefile(bool changed = true);
void ctrim(int i);               // trims row i of screen (blanks on black)
void changecolor(int attrib);    // SGR(attrib) to the file being written

// The image of the file being written; savefile fills it before it is saved.
extern std::string otfile;
extern SaveOutcome saveoutcome;  // what savefile did

}  // namespace tap
