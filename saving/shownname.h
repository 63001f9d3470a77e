#pragma once
// A file name as a message on the page shows it.
#include <cstddef>
#include <string>
#include <string_view>

namespace tap {

// The name as a message on the page shows it: control bytes escaped as
// printable_name writes them; bytes from 0x80 up are code page 437 glyphs on
// the page and stay as they are. Cut short with "..." to fit in columns, as
// a message on row 25 that reached column 80 would scroll the page.
std::string shown_name(std::string_view name, size_t columns = std::string_view::npos);

}  // namespace tap
