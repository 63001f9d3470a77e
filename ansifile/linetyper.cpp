#include "ansifile/linetyper.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

constexpr size_t flush_at = 4096;
constexpr unsigned char ctrl_z = 0x1A;

}  // namespace

LineTyper::LineTyper() : driver(con::stdout_driver()) {}
LineTyper::LineTyper(ansi::Driver& out, bool as_viewers) : driver(out), as_viewers(as_viewers) {}

bool LineTyper::feed(std::string_view bytes)
{
    if (ended)
        return false;
    for (const char ch : bytes) {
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
            out.push_back(c == 0 ? ' ' : ch);
            if (out.size() >= flush_at)
                flush();
        } else if (c == 0) {
            hidden = true;
        } else if (c == ' ') {
            ++blanks;
        } else {
            if (blanks > 0)
                flush_blanks();
            out.push_back(ch);
            if (out.size() >= flush_at)
                flush();
        }
    }
    return true;
}

void LineTyper::finish()
{
    if (in_line)
        end_line();
    flush();
}

void LineTyper::start_line()
{
    flush();
    in_line = true;
}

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
    flush();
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
