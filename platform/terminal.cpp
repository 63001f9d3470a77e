#include "platform/terminal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/sgrfilter.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_type.h"
#include "platform/textpage.h"

// Last: curses defines macros (getch, ...) that our headers must not see.
#include <curses.h>

namespace tap::term {

namespace {

std::function<void(int)> emergency_callback;
termios found_modes{};
bool started = false;
bool exit_hook = false;

long now_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Wide glyphs need a UTF-8 locale; when the environment names none, the
// built-in one is used, since the terminal is expected to speak UTF-8.
void use_utf8_locale()
{
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Our tty modes: keys byte by byte, nothing
// echoed, and ^C ^Z ^\ ^S ^Q ^V ^O ^Y arriving as keys.
termios our_modes(const termios& base)
{
    termios t = base;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO | ECHONL);
    t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);  // curses moves down with a bare line feed
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
#ifdef VDSUSP
    t.c_cc[VDSUSP] = _POSIX_VDISABLE;  // ^Y on BSD-like systems
#endif
    return t;
}

// Curses takes the size from LINES and COLUMNS when it cannot ask the
// terminal (it writes into a pipe): they are set to the terminal's size while
// curses starts, and put back as they were.
struct SizeEnv {
    bool saved = false;
    std::string lines, columns;
    bool had_lines = false, had_columns = false;
} size_env;

void set_size_env()
{
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return;
    const char* l = std::getenv("LINES");
    const char* c = std::getenv("COLUMNS");
    size_env = {true, l ? l : "", c ? c : "", l != nullptr, c != nullptr};
    setenv("LINES", std::to_string(ws.ws_row).c_str(), 1);
    setenv("COLUMNS", std::to_string(ws.ws_col).c_str(), 1);
}

void restore_size_env()
{
    if (!size_env.saved)
        return;
    if (size_env.had_lines)
        setenv("LINES", size_env.lines.c_str(), 1);
    else
        unsetenv("LINES");
    if (size_env.had_columns)
        setenv("COLUMNS", size_env.columns.c_str(), 1);
    else
        unsetenv("COLUMNS");
    size_env.saved = false;
}

void write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;  // the terminal is gone
        bytes.remove_prefix(static_cast<size_t>(w));
    }
}

class Terminal : public Host {
public:
    bool open(std::string& error);
    void close();

    int readkey() override;
    void present() override;
    void bell() override;
    void tone(int hz, int ms) override;
    void sleep(int ms) override;

private:
    void service();
    void run_emergency();
    void wait_input(int timeout_ms);
    void read_input();
    void resize();
    void paint();
    void paint_page(bool changed_only);
    void paint_too_small();
    short pair_for(int fg, int bg);
    short pair_for(int fg, int bg, bool& exact);
    void cell(cchar_t& out, unsigned char ch, unsigned char attr);

    SCREEN* screen = nullptr;
    ColorDepth depth = ColorDepth::mono;
    KeyDecoder decoder;
    std::deque<int> keys;
    std::vector<int> decoded;
    bool lost = false;

    // Curses writes into a pipe; flush_output() sends what it wrote on to
    // the terminal through the filter. Without the pipe (-1), curses writes
    // to the terminal itself.
    void open_output();
    void flush_output();
    FILE* curses_out = nullptr;
    int curses_in = -1;
    SgrFilter filter;
    std::string filtered;
    bool in_emergency = false;

    std::map<int, short> pairs;  // (fg << 9 | bg) -> colour pair
    short next_pair = 1;
    std::array<attr_t, 256> attr_flags{};
    std::array<short, 256> attr_pair{};
    std::array<bool, 256> attr_known{};
    std::array<bool, 256> attr_blank{};

    // What the last frame showed, to skip a frame that changes nothing.
    struct Shown {
        bool valid = false;
        vscreen page{};
        int x = 0, y = 0, border = 0, rows = 0, cols = 0;
    } shown;
    std::vector<cchar_t> line;
};

Terminal terminal;

bool Terminal::open(std::string& error)
{
    use_utf8_locale();
    if (tcgetattr(STDIN_FILENO, &found_modes) != 0) {
        error = "standard input and output must be a terminal";
        return false;
    }
    if (!usable_terminal_type(error))
        return false;
    // Our handlers go in before curses starts, so curses installs none.
    if (!sig::install()) {
        error = "cannot create a pipe";
        return false;
    }
    open_output();
    screen = newterm(nullptr, curses_out ? curses_out : stdout, stdin);
    restore_size_env();
    if (screen == nullptr) {
        error = "cannot start curses on this terminal";
        return false;
    }
    set_term(screen);
    typeahead(-1);  // we read the keys; curses must not look at them
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    curs_set(1);
    if (has_colors() && start_color() == OK) {
        // Pair 0 as the terminal's own colours: the reset after each frame
        // is then one short sequence.
        use_default_colors();
        if (COLORS >= 256)
            depth = ColorDepth::colors256;
        else if (COLORS >= 16)
            depth = ColorDepth::colors16;
        else if (COLORS >= 8)
            depth = ColorDepth::colors8;
    }

    const termios ours = our_modes(found_modes);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &ours);
    def_prog_mode();

    const std::string leave = capability("sgr0") + capability("cnorm") + capability("rmcup");
    const std::string enter = capability("smcup") + capability("cnorm");
    sig::prepare(leave, enter, found_modes, ours);
    sig::set_owned(true);
    sig::set_active(true);
    started = true;
    if (!exit_hook) {
        exit_hook = true;
        std::atexit([] { restore(); });
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback([] { sig::leave_now(); });
#endif
    }
    clearok(curscr, TRUE);
    flush_output();
    return true;
}

// The pipe holds a whole frame: curses writes it all before we read, in the
// same thread. A frame of the page is at most some 50 KB; the area around it
// is cleared with a few bytes per row.
void Terminal::open_output()
{
    constexpr int pipe_bytes = 1 << 20;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    if (fcntl(fds[1], F_SETPIPE_SZ, pipe_bytes) < pipe_bytes || fcntl(fds[0], F_SETFL, O_NONBLOCK) != 0
        || (curses_out = fdopen(fds[1], "w")) == nullptr) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    curses_in = fds[0];
    set_size_env();
}

void Terminal::flush_output()
{
    if (curses_in < 0)
        return;
    std::fflush(curses_out);
    filtered.clear();
    char buf[1 << 16];
    ssize_t n;
    // Curses has written all it will: a short read means the pipe is empty.
    while ((n = ::read(curses_in, buf, sizeof buf)) > 0) {
        filter.feed(std::string_view(buf, static_cast<size_t>(n)), filtered);
        if (static_cast<size_t>(n) < sizeof buf)
            break;
    }
    write_all(STDOUT_FILENO, filtered);
}

void Terminal::close()
{
    if (!started)
        return;
    sig::Hold hold;
    started = false;
    sig::set_owned(false);
    if (sig::active()) {
        sig::set_active(false);
        endwin();
        flush_output();
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &found_modes);
}

// --- keys -----------------------------------------------------------------

int Terminal::readkey()
{
    for (;;) {
        service();
        if (sig::emergency() != 0 && !in_emergency)
            run_emergency();
        if (!keys.empty()) {
            const int k = keys.front();
            keys.pop_front();
            return k;
        }
        if (lost && in_emergency)
            std::exit(1);  // no keys will ever come
        wait_input(decoder.pending() ? escape_delay_ms : -1);
    }
}

void Terminal::run_emergency()
{
    in_emergency = true;
    const int signo = sig::emergency();
    if (emergency_callback)
        emergency_callback(signo);
    restore();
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
        decoded.clear();
        (decoder.timeout)(decoded);  // parenthesised: curses has a timeout macro
        keys.insert(keys.end(), decoded.begin(), decoded.end());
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
        decoded.clear();
        decoder.feed(std::string_view(buf, static_cast<size_t>(n)), decoded);
        keys.insert(keys.end(), decoded.begin(), decoded.end());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        lost = true;
        sig::note_lost();
    }
}

// Resizes and repaints asked for by signals; a waiting key read repaints at
// once, since nothing else will.
void Terminal::service()
{
    bool repaint = false;
    if (sig::take_resize()) {
        resize();
        repaint = true;
    }
    if (sig::take_repaint()) {
        filter.forget();  // the terminal was given back and taken again
        resize();  // the size may have changed while we were stopped
        repaint = true;
    }
    if (repaint && sig::active())
        paint();
}

void Terminal::resize()
{
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    clearok(curscr, TRUE);
    shown.valid = false;
}

// --- output ---------------------------------------------------------------

void Terminal::present()
{
    if (!sig::active())
        return;
    service();
    if (!keys.empty())
        return;  // keys already read come first: the next frame is soon
    paint();
}

void Terminal::bell()
{
    if (!sig::active())
        return;
    sig::Hold hold;
    ::beep();
    flush_output();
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

short Terminal::pair_for(int fg, int bg, bool& exact)
{
    exact = true;
    if (depth == ColorDepth::mono)
        return 0;
    const int key = fg << 9 | bg;
    if (const auto it = pairs.find(key); it != pairs.end())
        return it->second;
    if (next_pair >= COLOR_PAIRS || next_pair == SHRT_MAX || next_pair > 255) {
        // Out of pairs (only 8-colour terminals with 64 pairs get here):
        // the nearest is one with the same background.
        exact = false;
        for (const auto& [k, p] : pairs) {
            if ((k & 0x1FF) == bg)
                return p;
        }
        return 1;
    }
    init_pair(next_pair, static_cast<short>(fg), static_cast<short>(bg));
    pairs.emplace(key, next_pair);
    return next_pair++;
}

short Terminal::pair_for(int fg, int bg)
{
    bool exact = true;
    return pair_for(fg, bg, exact);
}

void Terminal::cell(cchar_t& out, unsigned char ch, unsigned char attr)
{
    if (!attr_known[attr]) {
        const CellStyle s = attr_style(attr, depth);
        bool exact = true;
        attr_pair[attr] = pair_for(s.fg, s.bg, exact);
        attr_flags[attr] = (s.bold ? A_BOLD : A_NORMAL) | (s.blink ? A_BLINK : A_NORMAL)
                           | (s.reverse ? A_REVERSE : A_NORMAL);
        // A glyph in its own background shows as a blank: with a stand-in
        // pair it is drawn as one, so it stays unseen.
        attr_blank[attr] = !exact && s.fg == s.bg && !s.bold;
        attr_known[attr] = true;
    }
    const wchar_t glyph[2] = {attr_blank[attr] ? L' ' : static_cast<wchar_t>(cp437_to_unicode(ch)), 0};
    setcchar(&out, glyph, attr_flags[attr], attr_pair[attr], nullptr);
}

void Terminal::paint()
{
    const auto& page = videopage();
    const auto& con = con::state();
    const bool same_layout = shown.valid && shown.border == border_color() && shown.rows == LINES
                             && shown.cols == COLS;
    if (same_layout && shown.page == page && shown.x == con.x && shown.y == con.y)
        return;
    if (LINES < page_rows || COLS < page_cols) {
        paint_too_small();
        shown.valid = false;
    } else {
        paint_page(same_layout);
        shown.valid = true;
        shown.page = page;
        shown.x = con.x;
        shown.y = con.y;
        shown.border = border_color();
        shown.rows = LINES;
        shown.cols = COLS;
    }
    sig::Hold hold;
    wnoutrefresh(stdscr);
    doupdate();
    flush_output();
}

// The frame goes whole into the curses screen, which sends what changed.
// Rows that are the same as in the last frame are in the curses screen
// already; with changed_only they are not built again.
void Terminal::paint_page(bool changed_only)
{
    const auto& page = videopage();
    const int rows = LINES;
    const int cols = COLS;
    constexpr int row_bytes = page_cols * 2;
    line.resize(static_cast<size_t>(cols));
    wbkgdset(stdscr, ' ');  // the message's background, if it was shown
    const CellStyle b = border_style(border_color(), depth);
    cchar_t border{};
    const wchar_t blank[2] = {L' ', 0};
    setcchar(&border, blank, b.reverse ? A_REVERSE : A_NORMAL, pair_for(b.fg, b.bg), nullptr);
    for (int y = 0; y < rows; ++y) {
        if (changed_only) {
            if (y >= page_rows)
                break;
            const auto from = static_cast<std::ptrdiff_t>(y * row_bytes);
            if (std::equal(page.begin() + from, page.begin() + from + row_bytes, shown.page.begin() + from))
                continue;
        }
        for (int x = 0; x < cols; ++x) {
            if (y < page_rows && x < page_cols) {
                const int at = cell_offset(x + 1, y + 1);
                cell(line[static_cast<size_t>(x)], page[at], page[at + 1]);
            } else {
                line[static_cast<size_t>(x)] = border;
            }
        }
        mvwadd_wchnstr(stdscr, y, 0, line.data(), cols);
    }
    const auto& con = con::state();
    wmove(stdscr, con.y - 1, con.x - 1);
}

void Terminal::paint_too_small()
{
    const CellStyle s = attr_style(0x07, depth);
    wbkgdset(stdscr, static_cast<chtype>(COLOR_PAIR(pair_for(s.fg, s.bg))));
    werase(stdscr);
    const std::string lines[] = {
        "Tapestrium needs a terminal of at least 80 x 25.",
        "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
        "Make it larger to go on.",
    };
    int y = 0;
    for (const std::string& text : lines) {
        // Wrapped by hand: a narrow terminal still shows every word.
        for (size_t at = 0; at < text.size() && y < LINES; at += static_cast<size_t>(COLS))
            mvwaddnstr(stdscr, y++, 0, text.c_str() + at, COLS);
    }
    wmove(stdscr, 0, 0);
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

void on_emergency(std::function<void(int)> callback) { emergency_callback = std::move(callback); }

}  // namespace tap::term
