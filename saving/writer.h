#pragma once
// Writing the workspace as an ANSI screen file.
#include <optional>
#include <string>
#include <string_view>

#include "ansifile/loadedfile.h"
#include "saving/saveprompt.h"

namespace tap {

// Asks for the output name on row 25 and writes rows 0-21 of the workspace:
// the name offered comes from infname, source is what the load found of that
// file, and changed says the workspace is not what was loaded (so leaving it
// unsaved asks first). Returns what it did; nothing when Esc at the name
// asked to go back to editing.
std::optional<SaveOutcome> savefile(std::string_view infname, const LoadedFile& source, bool changed = true);
void ctrim(int i);                              // trims row i of screen (blanks on black)
void changecolor(std::string& otfile, int attrib);  // SGR(attrib) to otfile, the file being written

}  // namespace tap
