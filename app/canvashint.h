#pragma once
// What the default mode says on the status line, until the first key, when it
// loads a file that canvas mode would hold whole: one taller than the
// workspace shows, or one with a SAUCE record (which its save drops).
#include <cstddef>
#include <string>
#include <string_view>

#include "ansifile/loadedfile.h"

namespace tap {

// "pic.ans: 59 rows, 22 shown; --canvas edits all", with the name only
// where it fits in columns; empty when the workspace holds the file whole.
std::string canvas_hint(const LoadedFile& f, std::string_view name, std::size_t columns);

}  // namespace tap
