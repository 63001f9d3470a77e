#pragma once
// Saving the workspace when the program must end at once (the terminal went
// away, the program was told to stop): always into a new file, never over
// one that exists.
#include <string>
#include <string_view>

namespace tap {

struct EmergencySave {
    bool saved = false;
    std::string name;    // the file written, when saved
    std::string reason;  // why nothing was saved, when not
};

// How many numbered names are tried after the plain one.
inline constexpr int emergency_name_tries = 1000;

// The n-th name tried for an input name (n = 0 is the first): the input's
// path plus ".save", or "tapestrium.save" when there is no input name; then
// the same with ".1", ".2", ... added.
std::string emergency_name(std::string_view infname, int n);

// Writes bytes to a new file of mode 0600 that this call creates (never
// through a symbolic link, never over an existing file), every write checked,
// synced and closed. False with the reason when that fails; a file it
// created and could not finish is removed.
bool write_new_file(const std::string& path, std::string_view bytes, std::string& reason);

// The bytes under the first free emergency name for infname, each name
// created exclusively in turn: the way a save goes where the file system
// cannot make an unnamed file first.
EmergencySave save_by_creating(std::string_view infname, std::string_view bytes);

// Writes the workspace image (the bytes the writer would save) under the
// first emergency name for infname that is free; an empty workspace (no
// character in rows 0-21 but blanks on black) is not saved. Where the file
// system allows, the file is written whole before it gets its name, so a
// save cut short leaves no part of the work under a .save name. When the
// input's directory refuses the file, "tapestrium.save" is tried in the
// working directory, then in $HOME, then in the temporary directory ($TMPDIR
// or /tmp), so the work still has somewhere to go; the reason given when
// none takes it is the input directory's.
EmergencySave emergency_save(std::string_view infname);
// The same for any image (canvas mode's); the caller decides whether it
// holds anything worth keeping.
EmergencySave emergency_save_image(std::string_view infname, const std::string& bytes);
EmergencySave emergency_save();  // for the workspace's infname

}  // namespace tap
