#pragma once
// The save's dialogue on row 25: the name offered, the name field, the
// question before a loss, the safe write, and what it all came to.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ansifile/loadedfile.h"

namespace tap {

// The name offered first: infname without trailing blanks and without the
// extension of its last path component ("./pic.ans" gives "./pic").
std::string default_output_name(std::string_view infname);

// A copy of a file's old bytes that a save written in place left behind.
struct LeftCopy {
    std::string file;
    std::string copy;
    bool file_whole = true;  // false: putting the old bytes back failed too
};

// What the save at the end did; the program says it once the terminal is
// given back.
struct SaveOutcome {
    bool saved = false;
    std::string path;  // the file written
    int rows = 0;      // rows it holds
    size_t bytes = 0;
    std::vector<LeftCopy> copies_left = {};  // by any try, saved or not
};

// "Saved NAME (N rows, B bytes)" with the name escaped, or "Not saved"; then
// a line for each copy left behind: "pic.ans may be incomplete: its old
// bytes are in pic.ans.tapestrium-copy", or, where the file is whole,
// "pic.ans.tapestrium-copy (the old bytes of pic.ans) was left".
std::string closing_line(const SaveOutcome& outcome);

// The prompt loop of a save, for any image: asks for the output name on row
// 25 with default_name in the field (scrolling sideways in the 56 columns
// from column 25), asks before replacing the loaded file when the image
// loses some of it, or another file that is there when the name is
// default_name untouched, writes image safely, and on a failure asks again.
// Every key that ends the field takes the name as it stands, but Esc, which
// goes back to editing: no outcome then. A blank name ends it without
// saving; when changed (the work is not what was loaded) it first asks
// "Leave without saving (Y/N)?", and anything but Y brings the field back
// as it was. A first_question (about NAME, e.g. what the image cannot keep)
// is asked before any name is written; N goes back to the name.
std::optional<SaveOutcome> save_prompt(std::string_view default_name, std::string_view image, int rows,
                                       const LoadedFile& source, bool changed, std::string_view first_question = {});

// The file a save prompt last wrote the work to, or "" when none has: other
// files written (an export) do not count. Set as soon as the file is whole,
// so a stop that comes during that save knows where the work is.
const std::string& work_saved_to();
// Back to none, as at the start (for tests that run many saves in one process).
void forget_work_saved();

}  // namespace tap
