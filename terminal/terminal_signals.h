#pragma once
// Signals while the terminal is ours. Handlers only do what is safe in a
// handler: give the terminal back with precomputed bytes and saved modes,
// take it again, record a flag and wake the key read through a pipe.
#include <string_view>

#include <signal.h>
#include <termios.h>

namespace tap::term::sig {

// The bytes that leave our screen (reset attributes, show the cursor, leave
// the alternate screen) and enter it again, and the two sets of tty modes:
// the ones found at start and ours. Call before the terminal is marked ours.
void prepare(std::string_view leave, std::string_view enter, const termios& found, const termios& ours);

// Creates the wake-up pipe and installs every handler. Returns false when the
// pipe cannot be made.
bool install();
// Readable after a signal that the key read should see; drain() empties it.
int wake_fd();
void drain();

// The terminal is ours from start until the final restore; it is active
// while our screen and modes are on it (not while suspended).
void set_owned(bool owned);
void set_active(bool active);
bool active();

// Async-signal-safe: leaves our screen and puts the found modes back, once.
void leave_now();

// Flags set by the handlers, taken (read and cleared) by the program.
bool take_resize();
bool resize_waiting();  // read without clearing
bool take_repaint();
// The emergency waiting to be handled (the number of the first stop signal
// that arrived), or 0. Later stop signals change nothing.
int emergency();
// The terminal was lost (end of input, read error): an emergency like SIGHUP
// that does not count as a signal.
void note_lost();

// Holds off the signals whose handlers write to the terminal or take it away
// while a frame is written, so no escape sequence is cut in two.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    sigset_t old{};
};

}  // namespace tap::term::sig
