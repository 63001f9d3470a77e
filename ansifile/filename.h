#pragma once
// File names: screen text is CP437, paths are UTF-8.
#include <string>
#include <string_view>

namespace tap {

// The path for a file name. A name that is valid UTF-8 (plain ASCII
// included) is used as it is, and so is one that names an existing file
// exactly as given (a command-line name in another encoding); any other name
// was typed in CP437 and is converted to UTF-8.
std::string name_to_path(std::string_view name);

}  // namespace tap
