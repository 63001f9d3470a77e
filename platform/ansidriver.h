#pragma once
// The ANSI console driver: standard output rendered into the text page at the
// console cursor, in the console's attribute, as an ANSI console shows it.
#include <string_view>

namespace tap::ansi {

// Renders bytes; a sequence cut off at the end is completed by the next call.
void write(std::string_view bytes);
// Forgets a half-read escape sequence.
void reset();

}  // namespace tap::ansi
