#pragma once
// The ANSI console driver: standard output rendered into the text page at the
// console cursor, in the console's attribute, as an ANSI console shows it.
// The tokenizer (ansiparser.h) and the interpreter (ansiinterp.h) do the work;
// the interpreter's header lists what is rendered.
#include <string_view>

#include "platform/ansiinterp.h"

namespace tap::ansi {

// Renders bytes; a sequence cut off at the end is completed by the next call.
void write(std::string_view bytes);
// Forgets a half-read escape sequence, reverse and conceal, and the saved
// cursor position: the next write starts from the console's attribute.
void reset();

}  // namespace tap::ansi
