#include "terminal/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "platform/codeset.h"
#include "terminal/cursor_report.h"
#include "terminal/framewriter.h"
#include "terminal/keyboard.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_type.h"
#include "platform/writeall.h"

namespace tap::term {

namespace {

std::function<void(int)> emergency_callback;
std::optional<ColorDepth> forced_colors;
termios found_modes{};
bool started = false;
bool exit_hook = false;
bool mouse_forbidden = false;

// xterm's mouse reports: presses, releases and drags with a button held
// (1002), in the SGR form that has no limit on the column (1006).
constexpr std::string_view mouse_on_codes = "\033[?1002h\033[?1006h";
constexpr std::string_view mouse_off_codes = "\033[?1006l\033[?1002l";
// SGR-Pixels: the same reports in pixels (1016), where the terminal says it
// has the mode when asked (DECRQM) and the cell size is known.
constexpr int pixels_mode = 1016;
constexpr std::string_view pixels_asked = "\033[?1016$p";
constexpr std::string_view pixels_on = "\033[?1016h";
constexpr std::string_view pixels_off = "\033[?1016l";

long now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Our tty modes: keys byte by byte, nothing echoed, and ^C ^Z ^\ ^S ^Q ^V
// ^O ^Y arriving as keys.
termios our_modes(const termios& base)
{
    termios t = base;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
    t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);  // frames move down with a bare line feed
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
#ifdef VDSUSP
    t.c_cc[VDSUSP] = _POSIX_VDISABLE;  // ^Y on BSD-like systems
#endif
    return t;
}

class Terminal : public Host {
public:
    bool open(std::string& error);
    void close();

    Key readkey() override;
    void present(const Frame& frame) override;
    void bell() override;
    void tone(int hz, int ms) override;
    void sleep(int ms) override;
    void serve_emergency();
    void breakcheck() override { serve_emergency(); }
    void report_mouse(bool on) override;
    CellSize cell_pixels() override;
    Geometry screen() override;
    void report_resizes() override
    {
        reporting = true;
        reported = size;
    }

private:
    void service();
    void run_emergency();
    void wait_input(int timeout_ms);
    void read_input();
    void read_size();
    bool too_small() const { return size.rows < page_rows || size.cols < page_cols; }
    void take_keys(size_t from);
    void take_report(std::string& bytes);
    void paint();
    void prepare_signals();
    std::string mouse_codes(bool on) const;
    void take_pixels_answer();
    void set_pixels(bool on);

    KeyDecoder decoder;
    // Keys decoded and not yet read, from keys[next_key] on; emptied when all
    // are read, so that it never grows or allocates again.
    std::vector<Key> keys;
    size_t next_key = 0;
    bool lost = false;
    bool in_emergency = false;

    // Frames are computed here and sent with one write each.
    std::optional<FrameWriter> writer;
    std::string frame;
    // The last frame handed over, kept to paint again on a resize or a
    // continue while the program waits.
    Frame shown;
    bool have_frame = false;
    std::string bel;
    // Leaving our screen: head, then (once known) the shell's cursor saved
    // again, then tail.
    std::string leave_head, leave_tail, enter, save_cursor;
    std::string leave_cursor;  // the shell's cursor placed and saved again, once known
    std::function<std::string(int, int)> cup;
    termios ours{};
    bool enter_saves = false;      // entering the alternate screen saves the cursor
    bool awaiting_report = false;  // the cursor report is taken out of the keys
    CursorReportReader report_reader;
    bool report_counts = true;     // it says where the shell's cursor is
    Geometry size;  // the terminal's
    bool mouse_reports = false;  // the terminal can report the mouse
    bool mouse_on = false;
    bool pixels_questioned = false;  // asked whether it has SGR-Pixels
    bool pixels = false;         // it has, and the reports count pixels
    int xpixels = 0, ypixels = 0;  // the screen's size in pixels, 0 when not known
    bool reporting = false;  // a new size is read as Key::resized()
    Geometry reported;       // the size last reported so
};

Terminal terminal;

bool Terminal::open(std::string& error)
{
    if (tcgetattr(STDIN_FILENO, &found_modes) != 0) {
        error = "standard input and output must be a terminal";
        return false;
    }
    if (!usable_terminal_type(error))
        return false;
    if (!sig::install()) {
        error = "cannot create a pipe";
        return false;
    }
    decoder = KeyDecoder(key_strings(), shifted_fkeys());
    const bool utf8 = terminal_utf8();
    const ColorDepth depth = colour_depth(forced_colors);
    TermCodes codes = terminal_codes(depth);
    cup = codes.cup;
    save_cursor = codes.sc;
    writer.emplace(std::move(codes), depth, terminal_glyphs(utf8));
    bel = capability("bel");
    read_size();

    ours = our_modes(found_modes);
    // Without an alternate screen our rows would stay under the shell's
    // prompt: the screen is cleared instead of given back.
    const std::string smcup = capability("smcup");
    // Not UTF-8: the line-drawing set is made ready (enacs) and left on the way out.
    const std::string line_set_ready = utf8 ? std::string() : capability("enacs");
    const std::string line_set_off = utf8 ? std::string() : capability("rmacs");
    leave_head = capability("sgr0") + line_set_off;
    leave_tail = (smcup.empty() ? capability("clear") : std::string()) + capability("cnorm") + capability("rmcup");
    enter = smcup + line_set_ready + capability("cnorm");
    leave_cursor.clear();
    mouse_reports = !mouse_forbidden && reports_mouse();
    mouse_on = false;
    pixels_questioned = false;
    pixels = false;
    prepare_signals();
    // Entering the alternate screen may save the shell's cursor where the
    // frame writer saves its own (terminals with one saved cursor): no saves
    // until that cursor is known, from the terminal's report of where a
    // restore puts the cursor, so that leaving can save it there again.
    std::string ask;
    enter_saves = smcup.find("\033[?1049h") != std::string::npos || smcup.find("\033[?1048h") != std::string::npos
                  || smcup.find("\0337") != std::string::npos;
    if (enter_saves) {
        writer->allow_detours(false);
        if (capability("u7") == "\033[6n" && !save_cursor.empty() && !capability("rc").empty()) {
            ask = capability("rc") + capability("u7");
            awaiting_report = true;
        }
    }
    {
        sig::Hold hold;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &ours);
        // The restore in ask also puts back the character sets saved with
        // the cursor: the line-drawing set is made ready after it.
        write_all(STDOUT_FILENO, smcup + ask + enter.substr(smcup.size()));
        sig::set_owned(true);
        sig::set_active(true);
    }
    started = true;
    if (!exit_hook) {
        exit_hook = true;
        std::atexit([] { restore(); });
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback([] { sig::leave_now(); });
#endif
    }
    return true;
}

void Terminal::close()
{
    if (!started)
        return;
    sig::Hold hold;
    started = false;
    sig::set_owned(false);
    sig::leave_now();  // when our screen is up: leaves it, mouse reports off
    mouse_on = false;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &found_modes);
}

// What the signal handlers send on the way out and back in: mouse reports
// go off first on every way out, and come on again on the way back.
void Terminal::prepare_signals()
{
    std::string leave = leave_head + leave_cursor + leave_tail;
    std::string back = enter;
    if (mouse_on) {
        leave.insert(0, mouse_codes(false));
        back += mouse_codes(true);
    }
    sig::prepare(leave, back, found_modes, ours);
}

std::string Terminal::mouse_codes(bool on) const
{
    if (on)
        return std::string(mouse_on_codes) + (pixels ? std::string(pixels_on) : std::string());
    return (pixels ? std::string(pixels_off) : std::string()) + std::string(mouse_off_codes);
}

void Terminal::report_mouse(bool on)
{
    if (!mouse_reports || on == mouse_on)
        return;
    sig::Hold hold;
    std::string codes = mouse_codes(on);
    mouse_on = on;
    decoder.mouse_pixels(on && pixels);
    prepare_signals();
    if (on && !pixels_questioned && xterm_type() && cell_pixels().height > 0) {
        pixels_questioned = true;
        codes += pixels_asked;
    }
    // While stopped, the way back in sends them.
    if (sig::active())
        write_all(STDOUT_FILENO, codes);
}

CellSize Terminal::cell_pixels()
{
    if (xpixels <= 0 || ypixels <= 0)
        return {};
    return {xpixels / size.cols, ypixels / size.rows};
}

// The answer to the question about SGR-Pixels: a terminal that knows the
// mode (set or reset, 1 to 3) reports pixels from then on.
void Terminal::take_pixels_answer()
{
    const std::optional<int> answer = decoder.mode_report(pixels_mode);
    if (answer && *answer >= 1 && *answer <= 3 && cell_pixels().height > 0)
        set_pixels(true);
}

void Terminal::set_pixels(bool on)
{
    if (on == pixels)
        return;
    sig::Hold hold;
    pixels = on;
    if (!mouse_on)
        return;
    decoder.mouse_pixels(on);
    prepare_signals();
    if (sig::active())
        write_all(STDOUT_FILENO, on ? pixels_on : pixels_off);
}

// --- keys -----------------------------------------------------------------

Key Terminal::readkey()
{
    for (;;) {
        service();
        serve_emergency();
        if (!keys.empty()) {
            const Key k = keys[next_key++];
            if (next_key == keys.size()) {
                keys.clear();
                next_key = 0;
            }
            return k;
        }
        if (lost && in_emergency)
            std::exit(1);  // no keys will ever come
        const bool partial = decoder.pending() || (awaiting_report && report_reader.holds_keys());
        wait_input(partial ? escape_delay_ms : -1);
    }
}

void Terminal::serve_emergency()
{
    if (sig::emergency() != 0 && !in_emergency)
        run_emergency();
}

void Terminal::run_emergency()
{
    in_emergency = true;
    const int signo = sig::emergency();
    if (emergency_callback)
        emergency_callback(signo);
    restore();
    if (!sig::ends_with_status(signo)) {
        std::fflush(nullptr);
        sig::die_by(signo);
    }
    std::exit(1);
}

// Waits for terminal input or a wake-up, at most timeout_ms (-1: no limit).
void Terminal::wait_input(int timeout_ms)
{
    pollfd fds[2] = {{sig::wake_fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int r = poll(fds, lost ? 1 : 2, timeout_ms);
    if (r < 0)
        return;  // a signal: its flag is looked at next
    if (r == 0) {
        const size_t from = keys.size();
        decoder.feed(report_reader.release(), keys);  // an Esc held as a report's start
        decoder.timeout(keys);
        take_keys(from);
        return;
    }
    if (fds[0].revents & POLLIN)
        sig::drain();  // the flags say what happened
    if (!lost && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
        read_input();
}

void Terminal::read_input()
{
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
        const std::string_view bytes(buf, static_cast<size_t>(n));
        const size_t from = keys.size();
        if (awaiting_report) {
            std::string rest(bytes);
            take_report(rest);
            decoder.feed(rest, keys);
        } else {
            decoder.feed(bytes, keys);  // no copy: nothing is allocated for a key
        }
        if (pixels_questioned)
            take_pixels_answer();
        take_keys(from);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        lost = true;
        sig::note_lost();
    }
}

// The terminal's report of where a restore put the cursor: the shell's
// cursor, saved there again on the way out; from then on the frame writer
// may save and restore the cursor itself.
void Terminal::take_report(std::string& bytes)
{
    const std::optional<CursorReport> at = report_reader.take(bytes);
    if (!at)
        return;
    awaiting_report = false;
    if (!report_counts)
        return;
    sig::Hold hold;
    leave_cursor = cup(at->row - 1, at->col - 1) + save_cursor;
    prepare_signals();
    writer->allow_detours(true);
}

// The keys just decoded, from keys[from] on: typed while the page is not
// shown (the terminal is too small for it) they would act unseen, and are
// dropped with a bell instead.
void Terminal::take_keys(size_t from)
{
    const size_t decoded = keys.size();
    if (decoded == from)
        return;
    if (sig::resize_waiting())
        read_size();  // a resize not serviced yet: judge the keys by the new size (its report stays)
    if (too_small()) {
        bell();
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.begin() + static_cast<std::ptrdiff_t>(decoded));
    }
}

// Resizes and repaints asked for by signals; a waiting key read repaints at
// once, since nothing else will. After either, what the terminal shows is
// not known (it may have moved or dropped cells, or been written by others).
void Terminal::service()
{
    const bool resized = sig::take_resize();
    const bool taken_back = sig::take_repaint();
    if (!resized && !taken_back)
        return;
    if (taken_back && enter_saves) {
        // The shell's cursor may have moved while we were away and entering
        // saved it anew: the frame writer's saves stop, and leaving no longer
        // puts back the old one.
        writer->allow_detours(false);
        report_counts = false;
        sig::Hold hold;
        leave_cursor.clear();
        prepare_signals();
    }
    read_size();
    writer->forget();
    if (sig::active())
        paint();
}

void Terminal::read_size()
{
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        size = {.rows = ws.ws_row, .cols = ws.ws_col};
        xpixels = ws.ws_xpixel;
        ypixels = ws.ws_ypixel;
    }
    // Pixel reports cannot be mapped to cells without the cell's size.
    if (pixels && cell_pixels().height <= 0)
        set_pixels(false);
    if (reporting && size != reported) {
        reported = size;
        keys.push_back(Key::resized());
    }
}

Geometry Terminal::screen()
{
    if (sig::resize_waiting())
        read_size();
    return size;
}

// --- output ---------------------------------------------------------------

void Terminal::present(const Frame& next)
{
    shown = next;  // into the cells shown already has: no allocation
    have_frame = true;
    if (!sig::active())
        return;
    service();
    if (!keys.empty())
        return;  // keys already read come first: the next frame is soon
    paint();
}

void Terminal::paint()
{
    if (!have_frame)
        return;  // nothing handed over yet
    frame.clear();
    writer->write(shown, size, frame);
    if (frame.empty())
        return;
    sig::Hold hold;
    // Stopped since the frame was made: it is repainted when we go on.
    if (sig::active())
        write_all(STDOUT_FILENO, frame);
}

void Terminal::bell()
{
    if (!sig::active())
        return;
    sig::Hold hold;
    write_all(STDOUT_FILENO, bel.empty() ? std::string_view("\a") : std::string_view(bel));
}

// The speaker is the terminal bell: rung at once, never waited for.
void Terminal::tone(int hz, int ms)
{
    (void)hz;
    (void)ms;
    bell();
}

void Terminal::sleep(int ms)
{
    if (sig::active()) {
        service();
        paint();
    }
    // Keys typed meanwhile stay in the terminal's queue; resizes repaint.
    const long end = now_ms() + ms;
    for (long left = ms; left > 0 && sig::emergency() == 0; left = end - now_ms()) {
        pollfd fd{sig::wake_fd(), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) > 0)
            sig::drain();
        service();
    }
}

}  // namespace

Host* start(std::string& error)
{
    if (started)
        return &terminal;
    if (!terminal.open(error))
        return nullptr;
    return &terminal;
}

void restore() { terminal.close(); }

void force_colors(ColorDepth depth) { forced_colors = depth; }

void forbid_mouse() { mouse_forbidden = true; }

void on_emergency(std::function<void(int)> callback) { emergency_callback = std::move(callback); }

void on_crash(void (*hook)(int signo, void (*give_back_terminal)())) { sig::on_crash(hook); }

void serve_emergency()
{
    if (started)
        terminal.serve_emergency();
}

}  // namespace tap::term
