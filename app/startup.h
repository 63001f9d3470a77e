#pragma once
#include <string>

#include "platform/textpage.h"
#include "saving/saveprompt.h"

namespace tap {

// The console colours and the console I/O library settings of the editor:
// yellow on black, the insert indicator on the status line, no beeps.
void startup_settings();
// Those colours: what the screen is blanked in.
inline constexpr unsigned char screen_attr = 0x0E;

// The banner, then the input name into infname: argv[1] when given, else
// asked for.
void askname(int argc, char** argv);

// Before the file named is loaded: when an interrupted save left a copy of
// its old bytes (savecopy.h), row 2 says so and names the copy ("An
// interrupted save left pic.ans.tapestrium-copy; the file may be
// incomplete."), and a key goes on; both files stay as they are.
void note_interrupted_save(const std::string& name);

// Start-up: settings, banner, input name, load, edit, save. argv[1], when
// given, is the input file name. The process's main (app/main.cpp) calls it
// and says, once the terminal is given back, what the save did.
SaveOutcome startup(int argc, char** argv);

// The same in canvas mode: the whole file into a canvas, edited and saved as
// one. width: the canvas's for a new file or one whose SAUCE record gives none.
SaveOutcome canvas_startup(int argc, char** argv, int width);
SaveOutcome canvas_startup(int argc, char** argv);  // 80 columns

}  // namespace tap
