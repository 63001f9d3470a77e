#pragma once
// Saving the work when the program must end at once (the terminal went away,
// the program was told to stop, it crashed): always into a new file, never
// over one that exists. The save allocates nothing and calls only
// async-signal-safe functions, so a signal handler can run it after a crash;
// what it needs beforehand (the names to try) is made ready in the flow.
#include <string>
#include <string_view>

#include "ansifile/canvas.h"

namespace tap {

struct EmergencySave {
    bool saved = false;
    std::string name;    // the file written, when saved
    std::string reason;  // why nothing was saved, when not
};

// How many numbered names are tried after the plain one.
inline constexpr int emergency_name_tries = 1000;

// The n-th name tried for an input name (n = 0 is the first): the input's
// path plus ".save", or "tapestrium.save" when there is no input name or it
// names a directory (".", "..", "sub/"); then the same with ".1", ".2", ...
// added.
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

// Canvas mode: the canvas the emergency save keeps (as a canvas file)
// instead of the workspace; nullptr for the workspace again.
void emergency_canvas(const Canvas* c);

// Makes ready the places an emergency save tries, in turn: the input's
// emergency names (emergency_name), then "tapestrium.save" in the working
// directory, in $HOME, in $TMPDIR and in /tmp (the environment as it is now;
// a place met before is not tried again). Call in the program's flow
// whenever infname changes; before the first call only the working directory
// is tried.
void prepare_emergency_save(std::string_view infname);

// Takes the work (the canvas, else the workspace) as it is now as the work
// loaded: an emergency save of the same work writes nothing.
void note_work_loaded();

// What an emergency save did: the file written, or why there is none. The
// text lives in the save's own memory, until the next save.
struct EmergencyOutcome {
    bool saved = false;
    std::string_view text;  // the name, when saved; else the reason
};

// Keeps the work (the canvas, else the workspace) as its file: nothing when
// it is empty (no character in the saved rows but blanks on black) or as it
// was loaded; else the first place that takes it. Where the file system
// allows, the file is written whole before it gets its name, so a save cut
// short leaves no part of the work under a .save name. When every place
// refuses, the reason is the last one's. Async-signal-safe; it reads the
// work where it is, no further than its grids reach.
EmergencyOutcome keep_work();

// prepare_emergency_save(infname), then keep_work(), in the flow.
EmergencySave emergency_save(std::string_view infname);
EmergencySave emergency_save();  // for the workspace's infname

}  // namespace tap
