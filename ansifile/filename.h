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

// Where the extension of a name's last path component begins (its last
// "."), or npos when it has none. Leading dots are not an extension: a
// dot-file such as ".hidden" has none.
size_t extension_start(std::string_view name);

// Whether a name's last path component names a directory rather than a
// file: "", "." or ".." ("sub/", ".", "sub/.."). Such a name is given no
// suffix (".ans", ".png", ".save"), which would make a hidden file of it.
bool names_directory(std::string_view name);

// The name a file is loaded and saved under: ".ans" appended when its last
// path component has no extension, so "./pic" and "v1.2/x" get one too. A
// last component that names a directory ("", ".", "..": "sub/", "sub/..")
// gets none, so it never becomes a hidden file such as "sub/.ans".
std::string with_ans_extension(std::string_view name);

}  // namespace tap
