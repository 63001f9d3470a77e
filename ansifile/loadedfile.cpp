/*
 * Tells whether a save would land on the loaded file and words the questions to ask first. Files
 * are compared by device and inode, so another name or a link to the same file still matches. The
 * question builders return only the words after the file name, and replace_questions picks those
 * whose loss the LoadedFile records.
 */
#include "ansifile/loadedfile.h"

#include <sys/stat.h>

namespace tap {

bool same_file(const std::string& path, const LoadedFile& f)
{
    struct stat st;
    // With no file known the test stops before dev and ino, which then hold only their defaults.
    return f.known && stat(path.c_str(), &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino;
}

bool name_taken(const std::string& path)
{
    struct stat st;
    // lstat looks at the link itself, so a dangling link counts as taken; in other_file_at it is
    // then another file, because stat in same_file fails on it.
    return lstat(path.c_str(), &st) == 0;
}

bool other_file_at(const std::string& path, const LoadedFile& f) { return name_taken(path) && !same_file(path, f); }

std::string other_file_question() { return " exists and is not the file loaded. Replace it (Y/N)?"; }

std::string replace_question(const LoadedFile& f, int rows_saved)
{
    std::string lost;
    // The record is itself part of the bytes after the Ctrl-Z, so it is named instead of their
    // count.
    if (f.sauce)
        lost = "SAUCE";
    else if (f.after_ctrl_z > 0)
        lost = std::to_string(f.after_ctrl_z) + (f.after_ctrl_z == 1 ? " byte" : " bytes") + " after ^Z";
    std::string q;
    if (f.rows_dropped) {
        q = " has " + std::to_string(f.rows) + " rows; " + std::to_string(rows_saved) + " will be saved";
        if (!lost.empty())
            q += ", " + lost + " lost";
    } else {
        q = ": " + (f.sauce ? std::string("its SAUCE record") : lost) + " will be lost";
    }
    return q + ". Replace it (Y/N)?";
}

std::string nul_question(const LoadedFile& f)
{
    return " has text after a NUL on " + std::to_string(f.nul_rows) + (f.nul_rows == 1 ? " row" : " rows")
           + "; it will be lost. Replace it (Y/N)?";
}

std::string layout_question(const LoadedFile& f)
{
    // The data type goes before the width, so a file with both gets one question.
    if (!f.data_type.empty())
        return " has a SAUCE record for " + f.data_type + "; it will be saved as ANSI art. Replace it (Y/N)?";
    return " is " + std::to_string(f.columns) + " columns wide; it will be saved " + std::to_string(f.saved_columns) +
           " wide. Replace it (Y/N)?";
}

std::vector<std::string> replace_questions(const LoadedFile& f, int rows_saved)
{
    std::vector<std::string> questions;
    // replace_question relies on this test: without dropped rows it needs a tail to name.
    if (f.rows_dropped || f.after_ctrl_z > 0)
        questions.push_back(replace_question(f, rows_saved));
    if (f.nul_rows > 0)
        questions.push_back(nul_question(f));
    if (!f.data_type.empty() || f.columns > 0)
        questions.push_back(layout_question(f));
    return questions;
}

}  // namespace tap
