#include "ansifile/linetyper.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

constexpr size_t flush_at = 4096;
constexpr unsigned char ctrl_z = 0x1A;

// The bytes the typer looks at one by one; a run of any others is typed
// (or, after a NUL, hidden) whole.
constexpr std::array<bool, 256> make_specials()
{
    std::array<bool, 256> t{};
    t['\r'] = t['\n'] = t[ctrl_z] = t[0] = t[' '] = true;
    return t;
}
constexpr auto specials = make_specials();

}  // namespace

LineTyper::LineTyper() : driver(con::stdout_driver()) {}
LineTyper::LineTyper(ansi::Driver& out, bool as_viewers) : driver(out), as_viewers(as_viewers) {}

bool LineTyper::feed(std::string_view bytes)
{
    if (ended)
        return false;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* const run = p;
        while (p < end && !specials[static_cast<unsigned char>(*p)])
            ++p;
        if (p > run) {
            if (!in_line)
                start_line();
            if (hidden) {
                hid_text = true;
            } else {
                if (blanks > 0)
                    flush_blanks();
                type(std::string_view(run, static_cast<size_t>(p - run)));
            }
            continue;
        }
        const char ch = *p++;
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r')
            continue;
        if (c == ctrl_z) {
            finish();
            ended = true;
            return false;
        }
        if (!in_line)
            start_line();
        if (c == '\n') {
            end_line();
            continue;
        }
        if (hidden) {
            hid_text = hid_text || (c != 0 && c != ' ');
            hid_blanks = hid_blanks || c == ' ';
            continue;
        }
        if (as_viewers) {
            out.push_back(' ');  // a blank, or a NUL drawn as one
            if (out.size() >= flush_at)
                flush();
        } else if (c == 0) {
            hidden = true;
        } else {
            ++blanks;
        }
    }
    return true;
}

// Bytes of a line as they are, in pieces that keep the buffer small.
void LineTyper::type(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), flush_at - std::min(out.size(), flush_at - 1));
        out.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        if (out.size() >= flush_at)
            flush();
    }
}

void LineTyper::finish()
{
    if (in_line)
        end_line();
    flush();
}

// The line end before it may still wait in the buffer: it goes with this
// line's first bytes.
void LineTyper::start_line() { in_line = true; }

// Blanks at the end of a line are typed when they are on a coloured
// background, wherever they run: the writer keeps only such blanks, across as
// many rows as they cover. Blanks on black are padding and are dropped, so a
// padded line neither paints nor wraps onto the next row.
void LineTyper::end_line()
{
    flush();
    const bool coloured = (driver.state().attr & 0x70) != 0;
    if (hid_text || (hid_blanks && coloured))
        ++hidden_count;
    if (!coloured)
        blanks = 0;
    flush_blanks();
    out += "\r\n";
    in_line = false;
    hidden = false;
    hid_text = false;
    hid_blanks = false;
}

void LineTyper::flush_blanks()
{
    while (blanks > 0) {
        const size_t n = std::min(blanks, flush_at);
        out.append(n, ' ');
        blanks -= n;
        if (out.size() >= flush_at)
            flush();
    }
}

// Every flush is a point where a stop signal is served: a line of any
// length is typed in pieces of at most a few kilobytes.
void LineTyper::flush()
{
    if (out.empty())
        return;
    driver.write(out);
    out.clear();
    con::breakcheck();
}

size_t type_bytes(LineTyper& typer, int fd, size_t bytes, std::vector<char>& buff, LoadProgress* progress)
{
    size_t done = 0;
    while (done < bytes) {
        con::breakcheck();
        const ssize_t n = read(fd, buff.data(), std::min(buff.size(), bytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::string_view chunk(buff.data(), static_cast<size_t>(n));
        const size_t z = chunk.find(static_cast<char>(ctrl_z));
        if (z != std::string_view::npos) {
            typer.feed(chunk.substr(0, z + 1));
            return bytes - (done + z + 1);
        }
        typer.feed(chunk);
        done += static_cast<size_t>(n);
        if (progress != nullptr)
            progress->at(done);
    }
    typer.finish();
    return 0;
}

}  // namespace tap
