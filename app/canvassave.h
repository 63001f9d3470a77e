#pragma once
// Saving in canvas mode: the canvas image through the default mode's name
// prompt, question and safe write.
#include <optional>
#include <string>
#include <string_view>

#include "ansifile/canvas.h"
#include "ansifile/loadedfile.h"
#include "saving/saveprompt.h"

namespace tap {

// Rows the saved file brings back: every row of the canvas, with or without
// a SAUCE record.
int rows_kept(const Canvas& c);

// What a save asks first when cells hold glyphs whose bytes viewers read as
// controls (○ ◙ ♪ → ←, see unkept_glyph): their look-alikes are saved. "" when
// none.
std::string unkept_question(const Canvas& c);

// As savefile, for the canvas image: source is what the load recorded of
// the file (see load_canvas); changed: the canvas is not what was loaded, so
// leaving it unsaved asks first. Nothing when Esc at the name asked to go
// back to editing.
std::optional<SaveOutcome> savecanvas(const Canvas& c, std::string_view infname, const LoadedFile& source,
                                      bool changed);

}  // namespace tap
