#pragma once
// Saving in canvas mode: the canvas image through the default mode's name
// prompt, question and safe write.
#include <string>

#include "ansifile/canvas.h"
#include "ansifile/loadedfile.h"

namespace tap {

// What a save over the file named name would lose of it, for the question
// before it replaces that file: nothing, unless the file was cut short or
// holds bytes after its Ctrl-Z that are not its SAUCE record.
LoadedFile canvas_source(const std::string& name, const Canvas& c);

// Rows the saved file brings back: all of them with a SAUCE record (its
// height), else up to the last one that is not blanks on black; 0 when there
// is nothing to keep.
int rows_kept(const Canvas& c);

void savecanvas(const Canvas& c, const LoadedFile& source);

}  // namespace tap
