#pragma once
// Writing the workspace as an ANSI screen file.
#include <string>

#include "saving/saveprompt.h"

namespace tap {

// Asks for the output name on row 25 and writes rows 0-21. Returns 1 when
// written or when the name was left blank, 0 otherwise.
int savefile();
void ctrim(int i);               // trims row i of screen (blanks on black)
void changecolor(int attrib);    // SGR(attrib) to the file being written

// The image of the file being written; savefile fills it before it is saved.
extern std::string otfile;
extern SaveOutcome saveoutcome;  // what savefile did

}  // namespace tap
