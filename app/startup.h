#pragma once

namespace tap {

// The console colours and the console I/O library settings of the editor:
// yellow on black, the insert indicator on the status line, no beeps.
void startup_settings();

// Start-up: settings, banner, input name, load, edit, save. argv[1], when
// given, is the input file name.
int main(int argc, char** argv);

}  // namespace tap
