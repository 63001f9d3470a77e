#include "ansifile/writer.h"

#include <algorithm>
#include <array>

#include "ansifile/encoder.h"
#include "ansifile/filename.h"
#include "ansifile/safewrite.h"
#include "ansifile/workspace.h"
#include "iolib/getstring.h"
#include "platform/console.h"
#include "platform/printable.h"

namespace tap {

std::string otfile;

namespace {

constexpr int name_field_x = 25;
constexpr int name_field_y = 25;
constexpr int name_field_len = 14;

using name_buffer = std::array<char, 81>;

std::string without_trailing_blanks(std::string_view s)
{
    const auto end = s.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1));
}

void set_field(name_buffer& field, std::string_view name)
{
    field.fill('\0');
    std::copy_n(name.begin(), std::min(name.size(), field.size() - 1), field.begin());
}

void clear_bottom_row()
{
    con::gotoxy(1, 25);
    con::clreol();
}

// The name as a message on row 25 shows it: control bytes escaped as
// printable_name writes them; bytes from 0x80 up are code page 437 glyphs on
// the page and stay as they are. Cut short with "..." to fit in columns, as
// a message that reached column 80 would scroll the page.
std::string shown_name(std::string_view name, size_t columns)
{
    const auto shown = [](std::string_view text) {
        std::string out;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = at;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
                ++end;
            out += printable_name(text.substr(at, end - at));
            while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
                out.push_back(text[end++]);
            at = end;
        }
        return out;
    };
    std::string out = shown(name);
    if (out.size() <= columns)
        return out;
    for (size_t keep = name.size(); keep > 0; --keep) {
        out = shown(name.substr(0, keep - 1)) + "...";
        if (out.size() <= columns)
            return out;
    }
    return "...";
}

void show_failure(const char* what, const std::string& name)
{
    constexpr size_t message_columns = 79;  // column 80 would wrap and scroll
    const std::string before = std::string("Can't ") + what + " ";
    const std::string after = ". Press key...";
    const std::string text = before + shown_name(name, message_columns - before.size() - after.size()) + after;
    con::cputs(text);
}

// One key, not echoed; an extended key's scan code is taken too, so that it
// does not reach the name field.
void wait_for_key()
{
    if (con::getch() == 0)
        con::getch();
}

}  // namespace

std::string default_output_name(std::string_view infname)
{
    std::string name = without_trailing_blanks(infname);
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

void ctrim(int i) { ctrim(screen, colormap, i); }

void changecolor(int attrib) { append_sgr(otfile, attrib); }

// A failed save asks again, with the failed name in the field, so the work is
// never thrown away by accident; only a blank name leaves without saving.
int savefile()
{
    int col = 0;
    name_buffer otfname{};
    set_field(otfname, default_output_name(infname));
    for (;;) {
        clear_bottom_row();
        con::cputs("Output file [.ANS]? ");
        getstring(name_field_x, name_field_y, &col, otfname.data(), name_field_len);
        std::string name = without_trailing_blanks(otfname.data());
        if (name.empty())
            return 1;
        if (name.find('.') == std::string::npos)
            name += ".ans";
        otfile = ansi_image();
        const WriteResult result = write_file_safely(name_to_path(name), otfile);
        if (result == WriteResult::written)
            return 1;
        clear_bottom_row();
        show_failure(result == WriteResult::cant_create ? "create" : "write", name);
        wait_for_key();
        set_field(otfname, name);
        col = 0;
    }
}

}  // namespace tap
