/*
 * Runs a program on the slave side of a pseudo-terminal and plays the terminal on the master side,
 * with libvterm as the screen. Output goes from pump() through feed() into the mode and line-set
 * logs and into libvterm, whose callbacks update the session's fields; keys go the other way,
 * through libvterm's encoder to on_output() and write_all(). There is no reader thread: the
 * program's output reaches the screen only while a caller is inside pump() or a wait built on it.
 * eof_ (nothing more to read) and reaped_ (exit status collected) are separate facts, and
 * wait_exit() needs both.
 */
#include "tests/e2e/support/session.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include "tests/e2e/support/pc_colour.h"
#include "tests/e2e/support/processes.h"

namespace tap::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// How much raw output feed() keeps in recent_ for the dump; older bytes are dropped from the
// front.
constexpr std::size_t kRecentBytes = 600;

// Picks the sequence length by range, then puts six bits in each continuation byte. U+2500 takes
// three: 0xE0 | 2, 0x80 | 0x14, 0x80 | 0, which is E2 94 80.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes UTF-8 into code points; a malformed byte stands for itself.
std::vector<std::uint32_t> code_points(std::string_view utf8) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A stray continuation byte (0x80 to 0xBF) falls through to 0 extra bytes and so is passed
        // on as it is.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // Checked before the loop below reads ahead. Only the lead byte is used up here, so the
        // bytes left after it are each looked at afresh.
        if (extra > 0 && i + extra >= utf8.size()) {  // cut short
            out.push_back(lead);
            ++i;
            continue;
        }
        // The shift leaves just the payload bits of the lead: 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // extra bytes. For E2 94 80 that is 2, then 0x94, then 0x2500.
        std::uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// Makes control bytes visible, so that printing a dump does not act on the terminal it is shown
// in. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
std::string escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could be negative and pass the
        // "below 0x20" test.
        const auto u = static_cast<unsigned char>(c);
        if (c == 0x1b) out += "\\e";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (u < 0x20 || u == 0x7f) {
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", u);
            out += hex.data();
        } else {
            out += c;
        }
    }
    return out;
}

// Gives "name.cpp:42", without the directories, as the head of a failure message.
std::string location(const std::source_location& where) {
    std::string file = where.file_name();
    if (const auto slash = file.rfind('/'); slash != std::string::npos) file.erase(0, slash + 1);
    return file + ":" + std::to_string(where.line());
}

// The termios bits worth naming when they differ after the program ends.
struct Flag {
    // A pointer to member, so that one table can cover the input, output, control and local flag
    // words.
    tcflag_t termios::*field;
    tcflag_t bit;
    const char* name;
};
// CSIZE is a mask of more than one bit, the others are single bits; the comparison below reports a
// mask when any bit in it differs.
constexpr std::array kFlags{
    Flag{&termios::c_lflag, ISIG, "ISIG"},       Flag{&termios::c_lflag, ICANON, "ICANON"},
    Flag{&termios::c_lflag, ECHO, "ECHO"},       Flag{&termios::c_lflag, ECHOE, "ECHOE"},
    Flag{&termios::c_lflag, ECHOK, "ECHOK"},     Flag{&termios::c_lflag, ECHOCTL, "ECHOCTL"},
    Flag{&termios::c_lflag, ECHOKE, "ECHOKE"},   Flag{&termios::c_lflag, IEXTEN, "IEXTEN"},
    Flag{&termios::c_iflag, ICRNL, "ICRNL"},     Flag{&termios::c_iflag, IXON, "IXON"},
    Flag{&termios::c_iflag, IXOFF, "IXOFF"},     Flag{&termios::c_iflag, INLCR, "INLCR"},
    Flag{&termios::c_iflag, IGNCR, "IGNCR"},     Flag{&termios::c_iflag, ISTRIP, "ISTRIP"},
    Flag{&termios::c_iflag, BRKINT, "BRKINT"},   Flag{&termios::c_iflag, IUTF8, "IUTF8"},
    Flag{&termios::c_oflag, OPOST, "OPOST"},     Flag{&termios::c_oflag, ONLCR, "ONLCR"},
    Flag{&termios::c_cflag, CSIZE, "CSIZE"},     Flag{&termios::c_cflag, PARENB, "PARENB"},
};

// A slot of termios::c_cc and the name to report it by.
struct Char {
    int index;
    const char* name;
};
constexpr std::array kChars{
    Char{VINTR, "VINTR"}, Char{VQUIT, "VQUIT"},   Char{VERASE, "VERASE"}, Char{VKILL, "VKILL"},
    Char{VEOF, "VEOF"},   Char{VMIN, "VMIN"},     Char{VTIME, "VTIME"},   Char{VSTART, "VSTART"},
    Char{VSTOP, "VSTOP"}, Char{VSUSP, "VSUSP"},   Char{VLNEXT, "VLNEXT"}, Char{VWERASE, "VWERASE"},
};

// Lists how after differs from before, flags first. The XOR finds the changed bits and the state
// in after picks the word: ECHO set before and clear now gives "ECHO off". Bits and characters not
// in the two tables are not compared.
std::vector<std::string> termios_differences(const termios& before, const termios& after) {
    std::vector<std::string> out;
    for (const Flag& f : kFlags)
        if (((before.*f.field ^ after.*f.field) & f.bit) != 0)
            out.push_back(std::string(f.name) + ((after.*f.field & f.bit) != 0 ? " on" : " off"));
    for (const Char& c : kChars)
        if (before.c_cc[c.index] != after.c_cc[c.index]) out.push_back(std::string(c.name) + " changed");
    return out;
}

}  // namespace

std::filesystem::path editor_binary()
{
    // An empty value counts as not set, so the path compiled in as TAP_BINARY is used then too.
    const char* other = std::getenv("TAP_E2E_BINARY");
    return other != nullptr && *other != '\0' ? std::filesystem::path(other) : std::filesystem::path(TAP_BINARY);
}

// Sets up the terminal first and the program last, so that the screen is ready for the first byte
// of output. The destructor does not run when a constructor throws, so each failure after
// vterm_new frees what has been acquired up to there.
Session::Session(const Launch& launch) : rows_(launch.rows), cols_(launch.cols) {
    vt_ = vterm_new(rows_, cols_);
    if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, launch.utf8 ? 1 : 0);
    answers_ = launch.answers;
    // Both encoded keys and libvterm's answers to queries come out through this one callback;
    // on_output() tells them apart by feeding_.
    vterm_output_set_callback(vt_, &Session::on_output, this);
    state_ = vterm_obtain_state(vt_);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer rather than a copy of the table, so the table must outlive the
    // session, hence static. Entries left null are not called.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = &Session::on_settermprop;
        c.bell = &Session::on_bell;
        return c;
    }();
    static const VTermParserCallbacks fallbacks = [] {
        VTermParserCallbacks c{};
        c.osc = &Session::on_osc;
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Control sequences libvterm does not handle itself end up here; only the OSC ones are
    // recorded.
    vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
    // Without this libvterm has no second buffer to switch to, and a full-screen program would
    // overwrite the marker on the primary screen.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    const std::string marker = std::string(kShellMarker) + "\r\n";
    // Written after the reset, which would clear it, and straight into libvterm instead of through
    // feed(), so it counts neither in bytes_read() nor in the recent output. The program starts
    // with the cursor on row 2, column 1.
    vterm_input_write(vt_, marker.data(), marker.size());

    // Everything the child needs is prepared before the fork.
    std::vector<std::string> words{launch.program.string()};
    words.insert(words.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the exec.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string workdir = launch.workdir.string();
    adopt_orphans();  // what a shell in the session leaves behind stays ours to end
    const pid_t parent = getpid();

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(cols_);
    // With a cell size of 0 the pixel size is 0 too; 80 columns of 8 pixels give 640.
    size.ws_xpixel = static_cast<unsigned short>(cols_ * launch.cell_width);
    size.ws_ypixel = static_cast<unsigned short>(rows_ * launch.cell_height);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
        // errno is saved first, because the clean-up calls may change it.
        const int error = errno;
        vterm_free(vt_);
        throw std::system_error(error, std::generic_category(), "openpty: no pseudo-terminal");
    }
    // Taken before the program exists, so this is the state that cook() puts back and
    // restore_problems() compares with.
    tcgetattr(slave, &termios_before_);
    // Keeps the master out of programs this process executes later; a copy held there would keep
    // the pty from hanging up when this side closes it.
    fcntl(master_, F_SETFD, FD_CLOEXEC);

    pid_ = fork();
    if (pid_ < 0) {
        const int error = errno;
        close(slave);
        close(master_);
        vterm_free(vt_);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    // The child must leave by exec or _exit: returning would run the test a second time, and
    // exit() would flush stdio buffers copied from the parent.
    if (pid_ == 0) {
        close(master_);
        // If the test dies, so does the program (and with its session, the rest).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, no death signal will come; a changed parent
        // pid shows that case.
        if (getppid() != parent) _exit(126);
        // Starts a new session with the pty as its controlling terminal and as standard input,
        // output and error. The session id is therefore pid_, which the destructor relies on, and
        // the perror calls below appear on the tested screen.
        if (login_tty(slave) != 0) _exit(126);
        if (!workdir.empty() && chdir(workdir.c_str()) != 0) {
            std::perror("chdir");
            _exit(126);
        }
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("LINES");    // ncurses would take these over the pty's size
        unsetenv("COLUMNS");
        // Applied last, so a launch can override or remove the defaults above.
        for (const auto& [name, value] : launch.env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        // No PATH search: the program must be a path that works from workdir. execv returns only
        // on failure, and wait_exit() then gives 127.
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    // While this process held the slave open, reading the master would never report the end, and
    // eof_ would stay false.
    close(slave);
}

// Kills before closing the master, so the pty outlives the programs using it. A destructor should
// not throw, so processes that stay past the deadline are only reported on stderr. screen_ and
// state_ belong to vt_ and go with it.
Session::~Session() {
    // The child leads its own session; every process group in it goes, so a
    // job an interactive shell started in a group of its own goes too.
    if (pid_ > 0 && !end_session(pid_, kDeadline))
        std::fprintf(stderr, "e2e: processes of session %d would not end\n", static_cast<int>(pid_));
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
}

// With master_ at -1 the destructor does not close the descriptor a second time. Setting eof_
// makes pump() return at once and leaves wait_exit() with just the exit status to wait for.
void Session::hang_up() {
    if (master_ >= 0) close(master_);
    master_ = -1;
    eof_ = true;
}

// The kernel sends SIGWINCH to the terminal's foreground process group when the size changes.
// rows_ and cols_ stay, since they describe the libvterm screen.
void Session::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
}

// The screen changes before the program is told, so whatever it redraws in response lands on a
// screen of the new size. rows_ and cols_ must follow vterm_set_size, because cell() checks its
// bounds against them.
void Session::resize_screen(int rows, int cols) {
    vterm_set_size(vt_, rows, cols);
    rows_ = rows;
    cols_ = cols;
    resize(rows, cols);
}

// On Linux the modes read through the master are those of the slave, so no slave descriptor has to
// be kept open.
termios Session::tty_modes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
}

// TCSANOW applies the modes at once, without waiting for pending output.
void Session::cook() { tcsetattr(master_, TCSANOW, &termios_before_); }

// ---- keys

void Session::type(std::string_view utf8) {
    // Each call encodes one character and hands the bytes to on_output() before it returns, so
    // they are written in order.
    for (const std::uint32_t c : code_points(utf8)) vterm_keyboard_unichar(vt_, c, VTERM_MOD_NONE);
}

// The bytes depend on modes the program has set: with application cursor keys on, Up is ESC O A
// instead of ESC [ A. Wait until the program has set its modes before pressing such keys.
void Session::key(VTermKey key, VTermModifier mod) { vterm_keyboard_key(vt_, key, mod); }

void Session::fkey(int n) { vterm_keyboard_key(vt_, static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)), VTERM_MOD_NONE); }

void Session::ctrl(char letter) {
    // An xterm sends the plain control byte for Ctrl+I, J and M as for every
    // letter; libvterm's encoder would use its CSI u form for those three.
    if (letter == 'i' || letter == 'j' || letter == 'm')
        send(std::string(1, static_cast<char>(letter & 0x1f)));
    else
        vterm_keyboard_unichar(vt_, static_cast<unsigned char>(letter), VTERM_MOD_CTRL);
}

// Goes round the encoder and on_output(), so it also works for hand-made answers when the launch
// turned answers off.
void Session::send(std::string_view bytes) { write_all(bytes); }

void Session::write_all(std::string_view bytes) {
    // write may take only part of the bytes, so the loop goes on with the rest.
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the program has gone; the next wait reports it
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Session::on_output(const char* bytes, std::size_t length, void* self) {
    auto* s = static_cast<Session*>(self);
    // Output produced while feed() is running is an answer to the program and is dropped when
    // answers are off. Output at other times comes from a key press and goes through.
    if (s->feeding_ && !s->answers_) return;
    s->write_all(std::string_view(bytes, length));
}

// ---- output

bool Session::pump(std::chrono::milliseconds timeout) {
    // Also keeps poll and read away from the descriptor after hang_up().
    if (eof_) return false;
    pollfd p{master_, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(timeout.count()));
    // An interrupted poll counts as "nothing came"; wait_for() and wait_exit() simply call again.
    if (ready < 0 && errno == EINTR) return false;
    if (ready <= 0) return false;
    bool got = false;
    // Take everything that is there now, not just one read's worth.
    while (ready > 0) {
        const ssize_t n = read(master_, buffer_.data(), buffer_.size());
        // ready is still positive here, so the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {  // EIO: every slave descriptor is closed, the program has ended
            eof_ = true;
            break;
        }
        got = true;
        feed(std::string_view(buffer_.data(), static_cast<std::size_t>(n)));
        p.revents = 0;
        // A zero timeout only asks whether more is waiting, so the loop ends as soon as the pty is
        // drained.
        ready = poll(&p, 1, 0);
    }
    return got;
}

void Session::feed(std::string_view bytes) {
    // Stamped before the parsing below, so last_byte() does not include the time libvterm takes
    // for these bytes.
    last_byte_ = Clock::now();
    bytes_read_ += bytes.size();
    high_bytes_read_ += static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    modes_.feed(bytes);
    line_sets_.feed(bytes);
    recent_ += bytes;
    // With 500 bytes held and 300 added, the first 200 go.
    if (recent_.size() > kRecentBytes) recent_.erase(0, recent_.size() - kRecentBytes);
    // Set only around this call; on_output() runs inside it when libvterm answers a query.
    feeding_ = true;
    vterm_input_write(vt_, bytes.data(), bytes.size());
    feeding_ = false;
}

void Session::wait_for(const std::function<bool()>& ready, std::string_view what,
                       std::chrono::milliseconds deadline, std::source_location where) {
    const auto until = Clock::now() + deadline;
    // The condition is tested before eof_ and the deadline, so a program that shows the expected
    // thing and ends at once still passes, and a condition that already holds reads nothing.
    while (!ready()) {
        if (eof_) fail("the program ended while waiting for " + std::string(what), where);
        const auto now = Clock::now();
        if (now >= until)
            fail("timed out after " + std::to_string(deadline.count()) + " ms waiting for " + std::string(what),
                 where);
        // Waits at most 50 ms at a time, so a condition that does not depend on output is looked
        // at again soon. The cast rounds down; the extra 1 ms keeps the last wait from becoming a
        // zero timeout that spins.
        pump(std::min<std::chrono::milliseconds>(
            50ms, std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + 1ms));
    }
}

void Session::wait_for_text(int row, int col, std::string_view text, std::chrono::milliseconds deadline,
                            std::source_location where) {
    // The text is compared again after each pump, so it may be drawn in several pieces.
    wait_for([&] { return shows(row, col, text); },
             std::string(1, '"').append(text).append("\" at row ").append(std::to_string(row)).append(", column ").append(
                 std::to_string(col)),
             deadline, where);
}

void Session::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    // Each arrival starts a new quiet period. The end of the program also counts as quiet, since
    // pump() then returns false; the deadline matters only while output keeps coming.
    while (pump(quiet))
        if (Clock::now() >= until) fail("the output never went quiet", std::source_location::current());
}

int Session::wait_exit(std::chrono::milliseconds deadline, std::source_location where) {
    const auto until = Clock::now() + deadline;
    // Reading goes on until eof_ even after the program is reaped, so its last output is on the
    // screen. Reading before that matters as well: a program blocked on a full pty could not end.
    while (!(eof_ && reaped_)) {
        if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
        if (eof_ && reaped_) break;
        if (Clock::now() >= until) fail("timed out waiting for the program to end", where);
        // After eof_ pump() returns at once, so without the sleep this would spin until the status
        // is there.
        if (eof_) std::this_thread::sleep_for(5ms);
        else pump(20ms);
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    // The shell's convention: a program killed by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    return -1;
}

void Session::fail(std::string_view why, std::source_location where) const {
    // The dump is made at the moment of the throw, so the message shows the screen the wait gave
    // up on.
    throw WaitFailed(location(where) + ": " + std::string(why) + "\n" + dump());
}

// ---- libvterm callbacks

int Session::on_settermprop(VTermProp prop, VTermValue* value, void* self) {
    // Called by libvterm while it parses; self is the pointer the constructor registered.
    // Returning 1 marks the property as handled, also for those ignored here.
    auto& s = *static_cast<Session*>(self);
    switch (prop) {
    case VTERM_PROP_ALTSCREEN: s.altscreen_ = value->boolean != 0; break;
    case VTERM_PROP_CURSORVISIBLE: s.cursor_visible_ = value->boolean != 0; break;
    case VTERM_PROP_MOUSE: s.mouse_ = value->number; break;
    case VTERM_PROP_TITLE: s.title_ = value->string != nullptr ? value->string : ""; break;
    default: break;
    }
    return 1;
}

int Session::on_bell(void* self) {
    ++static_cast<Session*>(self)->bells_;
    return 1;
}

int Session::on_osc(const char* command, std::size_t length, void* self) {
    static_cast<Session*>(self)->osc_.emplace_back(command, length);
    return 1;
}

// ---- the screen

VTermScreenCell Session::cell(int row, int col) const {
    // Callers count from 1 and libvterm from 0. A position off the screen throws instead of
    // yielding an empty cell that could pass for a blank.
    if (row < 1 || row > rows_ || col < 1 || col > cols_)
        throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " + std::to_string(col));
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return c;
}

// A cell holds a base character and any combining marks, ended by a zero unless the array is full.
// The right half of a wide glyph adds nothing, so text() shows the glyph once.
std::string Session::glyph(int row, int col) const {
    const VTermScreenCell c = cell(row, col);
    if (c.chars[0] == 0) return " ";
    if (c.chars[0] == static_cast<std::uint32_t>(-1)) return "";  // right half of a wide glyph
    std::string out;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) append_utf8(out, c.chars[i]);
    return out;
}

std::string Session::text(int row, int col, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out += glyph(row, col + i);
    return out;
}

std::string Session::row_text(int row) const { return text(row, 1, cols_); }

bool Session::shows(int row, int col, std::string_view expected) const {
    const int count = static_cast<int>(code_points(expected).size());
    // Text that would run over the right edge does not match, where cell() would throw: four
    // characters at column 78 would need column 81 of 80.
    if (col + count - 1 > cols_) return false;
    return text(row, col, count) == expected;
}

// Turns a cell's colours into PC numbers in the order they are seen: map both, brighten for bold,
// then swap for reverse. Bold default text is 7 + 8 = 15 on 0; with reverse as well it is 0 on 15.
Session::CellColours Session::colours(int row, int col) const {
    VTermScreenCell c = cell(row, col);
    // Default colours are the terminal's light grey on black; palette 0-7
    // with bold shows bright, as on a PC.
    auto pc = [&](VTermColor colour, bool foreground, bool& low_palette) {
        low_palette = false;
        if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) {
            low_palette = true;
            return 7;
        }
        if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
        if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
            // Only 0 to 7 can be brightened by bold; 8 to 15 are bright already, and adding 8
            // would leave the range.
            low_palette = colour.indexed.idx < 8;
            // The two orders differ: ANSI 1 is red, PC 1 is blue.
            return pc_from_ansi(colour.indexed.idx);
        }
        // The other palette entries and direct colours have no PC number of their own, so the
        // nearest one is taken from their RGB value.
        vterm_state_convert_color_to_rgb(state_, &colour);
        return nearest_vga(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
    };
    bool fg_low = false, bg_low = false;
    int fg = pc(c.fg, true, fg_low);
    int bg = pc(c.bg, false, bg_low);
    if (c.attrs.bold && fg_low) fg += 8;
    if (c.attrs.reverse) std::swap(fg, bg);
    return {fg, bg, c.attrs.blink != 0};
}

int Session::fg(int row, int col) const { return colours(row, col).fg; }
int Session::bg(int row, int col) const { return colours(row, col).bg; }
int Session::fg_index(int row, int col) const {
    // Read from the cell directly, so bold and reverse have no effect here, unlike in fg().
    const VTermColor colour = cell(row, col).fg;
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}
std::uint32_t Session::fg_rgb(int row, int col) const {
    VTermColor colour = cell(row, col).fg;
    // Converts in place, which is why colour is a copy. Red 255, green 128, blue 0 gives 0xFF8000.
    vterm_state_convert_color_to_rgb(state_, &colour);
    return static_cast<std::uint32_t>(colour.rgb.red) << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}
std::uint32_t Session::bg_rgb(int row, int col) const {
    VTermColor colour = cell(row, col).bg;
    vterm_state_convert_color_to_rgb(state_, &colour);
    return static_cast<std::uint32_t>(colour.rgb.red) << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}
bool Session::blink(int row, int col) const { return colours(row, col).blink; }

Cursor Session::cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(state_, &p);
    return {p.row + 1, p.col + 1};
}

// ---- the end

std::string Session::restore_problems() const {
    std::vector<std::string> problems;
    // Collects every problem instead of stopping at the first, so one failed test shows the whole
    // picture.
    if (!reaped_) problems.emplace_back("the program has not ended");
    if (altscreen_) problems.emplace_back("alternate screen still on");
    bool marker = false;
    // Looks in all rows, since output on the primary screen may have scrolled the marker up.
    for (int row = 1; row <= rows_ && !marker; ++row)
        marker = row_text(row).find(kShellMarker) != std::string::npos;
    if (!marker) problems.emplace_back("the primary screen lost what it showed before");
    if (!cursor_visible_) problems.emplace_back("cursor hidden");
    if (mouse_ != 0) problems.emplace_back("mouse reporting on");
    for (const auto& mode : modes_.leftovers()) problems.push_back(mode);
    termios after{};
    // Asks the pty itself, because a program can leave the screen in order and still leave echo
    // off.
    if (tcgetattr(master_, &after) != 0)
        problems.push_back(std::string("termios unreadable: ") + std::strerror(errno));
    else
        for (const auto& d : termios_differences(termios_before_, after)) problems.push_back("termios " + d);
    std::string out;
    for (const auto& p : problems) out += (out.empty() ? "" : "; ") + p;
    return out;
}

std::string Session::dump() const {
    const Cursor at = cursor();
    std::string out = "screen: cursor at row " + std::to_string(at.row) + ", column " + std::to_string(at.col) +
                      (cursor_visible_ ? "" : " (hidden)") + "; " +
                      (altscreen_ ? "alternate screen" : "primary screen") + "; bells " + std::to_string(bells_) +
                      "; " + (eof_ ? "program ended" : "program running") + "\n";
    out += "    ";
    // The ruler's upper line has the tens digit at each tenth column, the lower one the last
    // digit; the four spaces match the width of " 1 |".
    for (int col = 1; col <= cols_; ++col) out += col % 10 == 0 ? static_cast<char>('0' + col / 10 % 10) : ' ';
    out += "\n    ";
    for (int col = 1; col <= cols_; ++col) out += static_cast<char>('0' + col % 10);
    out += "\n";
    for (int row = 1; row <= rows_; ++row) {
        out += (row < 10 ? " " : "") + std::to_string(row) + " |" + row_text(row) + "|\n";
    }
    out += "colours (columns fg/bg, * blink):\n";
    for (int row = 1; row <= rows_; ++row) {
        out += (row < 10 ? " " : "") + std::to_string(row) + ":";
        int start = 1;
        // One column past the edge, so that the last run is written too; with b read only inside
        // the check, cell() is not asked for a column that does not exist.
        for (int col = 2; col <= cols_ + 1; ++col) {
            const CellColours a = colours(row, start);
            if (col <= cols_) {
                const CellColours b = colours(row, col);
                if (a.fg == b.fg && a.bg == b.bg && a.blink == b.blink) continue;
            }
            out.append(" ").append(std::to_string(start)).append("-").append(std::to_string(col - 1));
            out.append(" ").append(std::to_string(a.fg)).append("/").append(std::to_string(a.bg));
            if (a.blink) out += '*';
            start = col;
        }
        out += "\n";
    }
    out += "last output: " + escaped(recent_) + "\n";
    return out;
}

}  // namespace tap::e2e
