#pragma once
// Loading a file into a document: what the load made, and what of the file
// it could not hold.
#include <string>

#include "ansifile/document.h"
#include "ansifile/loadedfile.h"

namespace tap {

struct Loaded {
    Document doc;
    LoadedFile source;
};

// The default mode's load: the file typed line by line to the ANSI console,
// which renders it onto the page (the page then shows it as a console would
// after typing it), and rows 0-23 of the page captured over those rows of
// base. A file that cannot be opened gives base, and nothing known of it.
Loaded load_workspace(const std::string& path, Document base);

// getfile: ".ans" added to a name without an extension, the screen cleared,
// the load into the workspace (screen and colormap), or "New file." for a
// file that cannot be opened. Returns what the load found of the file.
LoadedFile getfile(std::string& infname);

}  // namespace tap
