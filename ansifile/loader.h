#pragma once
#include <string>

namespace tap {

// Types the named file to the ANSI console and captures the page into rows
// 0-23 of the workspace. Appends ".ans" to a name whose last path component
// has no extension, as the save does (with_ans_extension).
void getfile(std::string& infname);

}  // namespace tap
