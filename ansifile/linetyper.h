#pragma once
// Types a file to standard output line by line, as the loader reads it: CR
// bytes dropped, a Ctrl-Z ending the input, a NUL hiding the rest of its
// line, every line followed by CR LF. Lines of any length pass whole, with
// memory bounded by a small output buffer.
//
// Trailing blanks: a line's blanks at its end (after its last other byte) are
// typed when the background they would be drawn on is coloured, however many
// rows they cover, and dropped when it is black. Blanks on a coloured
// background thus come back in place, and padding on black is not painted.
//
// As ANSI art viewers read a file (as_viewers): every byte is typed, trailing
// blanks included, and a NUL is a blank; CR bytes are still dropped and a
// Ctrl-Z still ends the input.
#include <string>
#include <string_view>
#include <vector>

#include "ansifile/loadprogress.h"
#include "platform/ansidriver.h"

namespace tap {

class LineTyper {
public:
    LineTyper();                             // types to standard output
    explicit LineTyper(ansi::Driver& out, bool as_viewers = false);  // types to a driver of one's own

    // Takes the next bytes of the file; false once a Ctrl-Z has ended it.
    bool feed(std::string_view bytes);
    // The end of the input: a last line without LF is typed as a line.
    void finish();
    // Lines so far whose NUL hid something that would have shown: a byte
    // other than NUL and blank, or blanks that would have been typed (on a
    // coloured background at the line's end).
    long hidden_lines() const { return hidden_count; }

private:
    void start_line();
    void type(std::string_view bytes);
    void end_line();
    void flush_blanks();
    void flush();

    ansi::Driver& driver;
    bool as_viewers = false;
    std::string out;              // bytes not yet written to the driver
    bool in_line = false;
    bool hidden = false;          // a NUL was seen: the rest of the line is not typed
    bool hid_text = false;        // what it hid holds more than NULs and blanks
    bool hid_blanks = false;      // it hid blanks
    long hidden_count = 0;
    bool ended = false;           // a Ctrl-Z was seen
    size_t blanks = 0;            // blanks read but not yet typed
};

// Types the first `bytes` bytes of fd through typer, reading into buff and
// serving a stop signal before each read; the text ends at a Ctrl-Z, a read
// error or the end of the file. progress, when given, hears how far each
// read got. Returns how many of those bytes follow the Ctrl-Z that ended it
// (0 without one).
size_t type_bytes(LineTyper& typer, int fd, size_t bytes, std::vector<char>& buff, LoadProgress* progress = nullptr);

}  // namespace tap
