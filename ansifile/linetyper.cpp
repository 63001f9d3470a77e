#include "ansifile/linetyper.h"

#include <algorithm>

#include "platform/ansidriver.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

constexpr size_t flush_at = 4096;
constexpr unsigned char ctrl_z = 0x1A;

}  // namespace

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
        if (hidden)
            continue;
        if (c == 0) {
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
    const auto marks = ansi::marks();
    line_glyphs = marks.glyphs;
    line_row = marks.cursor_row;
    in_line = true;
}

void LineTyper::end_line()
{
    flush();
    const auto marks = ansi::marks();
    const long long row = marks.glyphs > line_glyphs ? marks.glyph_row : line_row;
    if (marks.cursor_row == row)
        blanks = std::min(blanks, static_cast<size_t>(page_cols + 1 - con::wherex()));
    else
        blanks = 0;
    flush_blanks();
    out += "\r\n";
    flush();
    in_line = false;
    hidden = false;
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

void LineTyper::flush()
{
    if (out.empty())
        return;
    con::stdout_write(out);
    out.clear();
}

}  // namespace tap
