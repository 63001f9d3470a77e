#pragma once
// The file that was loaded, and what of it the workspace could not hold: a
// save over that same file, under any of its names, asks first.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/textpage.h"

namespace tap {

struct LoadedFile {
    bool known = false;          // a file was opened: dev and ino name it
    dev_t dev = 0;
    ino_t ino = 0;
    long rows = 0;               // rows its picture took, rows scrolled off included
    bool rows_dropped = false;   // rows that showed something are beyond the saved rows
    long long after_ctrl_z = 0;  // bytes after the Ctrl-Z that ended its text
    bool sauce = false;          // those bytes end in a SAUCE record
    long nul_rows = 0;           // lines whose text after a NUL was not loaded
    long mapped_colours = 0;     // 256-colour and RGB colours its load took to VGA ones
    // Canvas mode: what its SAUCE record says that a save changes.
    std::string data_type = {};  // the record's data type when it is not character art
    int columns = 0;             // its width when the canvas cannot take it, else 0
    int saved_columns = page_cols;  // the canvas's width, which a save writes

    bool dropped_something() const
    {
        return rows_dropped || after_ctrl_z > 0 || nul_rows > 0 || !data_type.empty() || columns > 0;
    }
};

// True when path (links followed) is that file.
bool same_file(const std::string& path, const LoadedFile& f);

// True when something is at path (a link counts, even one that leads
// nowhere).
bool name_taken(const std::string& path);

// True when something is at path and it is not that file.
bool other_file_at(const std::string& path, const LoadedFile& f);

// The words after a name that is another file than the one loaded.
std::string other_file_question();

// The question asked before rows_saved rows are saved over the file when
// rows or the bytes after its Ctrl-Z are lost, the words after its name:
// " has 59 rows; 22 will be saved. Replace it (Y/N)?".
std::string replace_question(const LoadedFile& f, int rows_saved);

// The question asked when text hidden behind NULs is lost, the words after
// its name: " has text after a NUL on 3 rows; it will be lost. Replace it (Y/N)?".
std::string nul_question(const LoadedFile& f);

// The question asked when its SAUCE record says the file is not character
// art of the canvas's width, the words after its name: " is 300 columns
// wide; it will be saved 80 wide. Replace it (Y/N)?" or " has a SAUCE record for BinaryText;
// it will be saved as ANSI art. Replace it (Y/N)?".
std::string layout_question(const LoadedFile& f);

// Every question asked before rows_saved rows are saved over the file, in
// turn: the rows and the tail first, then the text behind NULs, then what
// the record says; none when nothing of it is lost or changed.
std::vector<std::string> replace_questions(const LoadedFile& f, int rows_saved);

}  // namespace tap
