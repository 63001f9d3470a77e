#pragma once
// A program running in a pseudo-terminal (80 x 25 unless the launch says
// otherwise), read back by libvterm.
//
// Keys are encoded by libvterm's keyboard encoder, as an xterm would send
// them in the modes the program has set; everything the program writes goes
// into a libvterm screen, which is the oracle: the tests look at its cells,
// never at the program's own idea of the screen.
//
// Rows and columns count from 1 (rows 1-25, columns 1-80 on 80 x 25), as the
// screen is described to users. Colours come back as PC colour numbers 0-15.
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include "tests/e2e/support/line_set_log.h"
#include "tests/e2e/support/mode_log.h"

namespace tap::e2e {

using namespace std::chrono_literals;

// A hang guard, not a speed target.
inline constexpr std::chrono::milliseconds kDeadline = 10s;

// The editor a test starts: the one in TAP_E2E_BINARY when that is set (another
// build of it, such as the Release one), else the one this build made.
std::filesystem::path editor_binary();

struct Launch {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path workdir;  // the child's working directory
    // Set in the child's environment after the defaults (TERM=xterm-256color,
    // LANG and LC_ALL C.UTF-8); an empty value unsets the variable.
    std::vector<std::pair<std::string, std::string>> env = {};
    // The terminal reads UTF-8; off, it is an 8-bit terminal where the bytes
    // 0x80-0x9F are C1 controls.
    bool utf8 = true;
    // The terminal answers the program's queries (where the cursor is, ...);
    // off, it never does, and a test sends the answers itself with send().
    bool answers = true;
    // The size of a character cell in pixels, as the pty tells it
    // (TIOCGWINSZ); 0: not known.
    int cell_width = 0, cell_height = 0;
    // The terminal's size.
    int rows = 25;
    int cols = 80;
};

// Thrown when a wait runs out of time or the program ends first; the message
// carries the caller's location and a dump of the screen.
struct WaitFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Cursor {
    int row;
    int col;
    bool operator==(const Cursor&) const = default;
};

class Session {
public:
    // The size of a terminal unless the launch gives another.
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;
    // Written on the primary screen before the program starts, standing for
    // what the user's shell showed; it must be there again after the end.
    static constexpr std::string_view kShellMarker = "$ before the program";

    // Starts the program; throws when no pseudo-terminal can be had.
    explicit Session(const Launch& launch);
    ~Session();  // kills everything still running in the program's session
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Keys.
    void type(std::string_view utf8);                            // each character as typed
    void key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);  // Enter, F1, Ins, ...
    void fkey(int n);                                            // F1 to F12
    void ctrl(char letter);                                      // ^A to ^Z
    void send(std::string_view bytes);                           // raw bytes to the program

    // Output. wait_for reads until `ready` holds; throws WaitFailed.
    void wait_for(const std::function<bool()>& ready, std::string_view what,
                  std::chrono::milliseconds deadline = kDeadline,
                  std::source_location where = std::source_location::current());
    void wait_for_text(int row, int col, std::string_view text,
                       std::chrono::milliseconds deadline = kDeadline,
                       std::source_location where = std::source_location::current());
    // Reads what arrives within `timeout`; false when nothing came.
    bool pump(std::chrono::milliseconds timeout);
    // Reads until nothing has arrived for `quiet`.
    void settle(std::chrono::milliseconds quiet, std::chrono::milliseconds deadline = kDeadline);

    // Waits for the program to end; its exit status, or 128 + the signal.
    int wait_exit(std::chrono::milliseconds deadline = kDeadline,
                  std::source_location where = std::source_location::current());
    bool ended() const { return eof_; }
    pid_t pid() const { return pid_; }  // the program's, for signals sent from outside
    // Closes the terminal's side of the pty, as when the user's terminal
    // goes away; the screen is no longer read after this.
    void hang_up();
    // The terminal's size as the program learns it (a SIGWINCH); the screen
    // read back keeps its size.
    void resize(int rows, int cols);
    // The terminal takes a new size, as a window resized by its user: the
    // screen read back too (libvterm keeps what fits), then the program learns it.
    void resize_screen(int rows, int cols);
    int rows() const { return rows_; }  // the size of the screen read back
    int cols() const { return cols_; }
    // The pty's modes now; cook() puts back those it had before the program
    // started, as a shell does when a job stops.
    termios tty_modes() const;
    void cook();
    // Bytes that reach the terminal from elsewhere (another program writing
    // to it, a message): the screen shows them as if the program had sent them.
    void others_write(std::string_view bytes) { feed(bytes); }

    // The screen.
    std::string glyph(int row, int col) const;  // UTF-8; a blank cell is " "
    std::string text(int row, int col, int count) const;
    std::string row_text(int row) const;
    bool shows(int row, int col, std::string_view text) const;
    int fg(int row, int col) const;  // PC colour 0-15, bold counted as bright
    // The foreground as sent: a palette index, or -1 for a direct colour
    // and then its 0xRRGGBB.
    int fg_index(int row, int col) const;
    std::uint32_t fg_rgb(int row, int col) const;
    std::uint32_t bg_rgb(int row, int col) const;  // the background as the terminal shows it, 0xRRGGBB
    int bg(int row, int col) const;
    bool blink(int row, int col) const;
    Cursor cursor() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool altscreen() const { return altscreen_; }
    // The terminal reports the mouse (libvterm's mouse mode is on).
    bool mouse_reporting() const { return mouse_ != 0; }
    // Whether the program's output last set (true) or reset a mode, e.g. "?1006".
    bool mode_set(const std::string& mode) const { return modes_.set(mode); }
    int bells() const { return bells_; }
    const std::string& title() const { return title_; }
    const std::vector<std::string>& osc() const { return osc_; }  // OSC strings libvterm left alone
    // Line drawing shown as letters because a restored cursor took the
    // line-drawing set away (see LineSetLog).
    int letters_for_lines() const { return line_sets_.letters_for_lines(); }

    // What is not as it was before the program started: the primary screen,
    // the cursor, the modes switched in the output, the pty's termios. Empty
    // when the terminal was restored; read after wait_exit.
    std::string restore_problems() const;

    // For the benchmarks.
    std::size_t bytes_read() const { return bytes_read_; }
    std::size_t high_bytes_read() const { return high_bytes_read_; }  // bytes from 0x80 up
    std::chrono::steady_clock::time_point last_byte() const { return last_byte_; }

    // The screen as text with a ruler, colour runs, cursor and recent output.
    std::string dump() const;

private:
    struct CellColours {
        int fg, bg;
        bool blink;
    };
    CellColours colours(int row, int col) const;
    VTermScreenCell cell(int row, int col) const;
    void feed(std::string_view bytes);
    void write_all(std::string_view bytes);
    [[noreturn]] void fail(std::string_view why, std::source_location where) const;

    static int on_settermprop(VTermProp prop, VTermValue* value, void* self);
    static int on_bell(void* self);
    static int on_osc(const char* command, std::size_t length, void* self);
    static void on_output(const char* bytes, std::size_t length, void* self);

    int rows_ = kRows, cols_ = kCols;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermState* state_ = nullptr;
    int master_ = -1;
    pid_t pid_ = -1;
    bool eof_ = false;
    bool reaped_ = false;
    int status_ = 0;
    termios termios_before_{};

    bool answers_ = true;
    bool feeding_ = false;  // libvterm is reading the program's output: what it writes back is an answer
    bool altscreen_ = false;
    bool cursor_visible_ = true;
    int mouse_ = 0;
    int bells_ = 0;
    std::string title_;
    std::vector<std::string> osc_;
    ModeLog modes_;
    LineSetLog line_sets_;
    std::vector<char> buffer_ = std::vector<char>(65536);  // one read's worth
    std::size_t bytes_read_ = 0;
    std::size_t high_bytes_read_ = 0;
    std::string recent_;  // the last bytes read, for the dump
    std::chrono::steady_clock::time_point last_byte_{};
};

}  // namespace tap::e2e
