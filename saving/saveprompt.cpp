#include "saving/saveprompt.h"

#include <algorithm>
#include <array>

#include "ansifile/filename.h"
#include "saving/safewrite.h"
#include "iolib/getstring.h"
#include "iolib/retcodes.h"
#include "platform/console.h"
#include "platform/textpage.h"
#include "platform/printable.h"

namespace tap {

namespace {

constexpr int name_field_x = 25;
constexpr int name_field_y = 25;
constexpr int name_field_columns = page_cols - name_field_x + 1;  // to the end of row 25
// Room in the field: any sensible path, and always a view's width more
// than the name it starts with.
constexpr size_t name_capacity = 1024;

std::string without_trailing_blanks(std::string_view s)
{
    const auto end = s.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1));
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

constexpr size_t message_columns = page_cols - 1;  // column 80 would wrap and scroll

// A message on row 25 about a name: the name cut to fit between the words.
void show_about(const std::string& before, const std::string& name, const std::string& after)
{
    const size_t words = before.size() + after.size();
    const size_t room = message_columns > words ? message_columns - words : 0;
    con::cputs(before + shown_name(name, room) + after);
}

void show_failure(const char* what, const std::string& name)
{
    show_about(std::string("Can't ") + what + " ", name, ". Press key...");
}

// One key, not echoed; an extended key's scan code is taken too, so that it
// does not reach the name field. Returns the key (0 for an extended one).
int wait_for_key()
{
    const int key = con::getch();
    if (key == 0)
        con::getch();
    return key;
}

// Asks on row 25 before name is replaced, question being the words after
// the name; Y (or y) agrees.
bool may_replace(const std::string& name, const std::string& question)
{
    clear_bottom_row();
    show_about("", name, question);
    const int key = wait_for_key();
    return key == 'Y' || key == 'y';
}

// Asks on row 25 before the work is left unsaved; Y (or y) agrees.
bool may_leave_unsaved()
{
    clear_bottom_row();
    con::cputs("Leave without saving (Y/N)?");
    const int key = wait_for_key();
    return key == 'Y' || key == 'y';
}

// The name field, len characters, shown in the columns left on row 25.
// Returns the exit code of the key that ended it; when ^Y blanked it,
// cleared holds what was there.
int edit_name(std::string& field, int& col, ClearedField& cleared)
{
    const size_t len = std::max(name_capacity, field.size() + name_field_columns);
    field.resize(len + 1, '\0');
    const int code = getstring(name_field_x, name_field_y, &col, field.data(), static_cast<int>(len),
                               name_field_columns, &cleared);
    field.resize(std::char_traits<char>::length(field.data()));
    return code;
}

// Asks before replacing name: the loaded file when the image lacks some of
// it, each loss in turn; another existing file when the name is the one
// offered, untouched (the default of "art.scr" saves as "art.ans", and a
// file that could not be read loaded as a new one).
bool may_save(const std::string& name, const std::string& path, bool untouched, const LoadedFile& source, int rows)
{
    if (same_file(path, source)) {
        for (const std::string& question : replace_questions(source, rows))
            if (!may_replace(name, question))
                return false;
        return true;
    }
    // Not the loaded file, as just found: anything at the name is another.
    return !untouched || !name_taken(path) || may_replace(name, other_file_question());
}

}  // namespace

std::string default_output_name(std::string_view infname)
{
    std::string name = without_trailing_blanks(infname);
    const size_t ext = extension_start(name);
    if (ext != std::string::npos)
        name.erase(ext);
    return name;
}

std::string closing_line(const SaveOutcome& outcome)
{
    if (!outcome.saved)
        return "Not saved";
    return "Saved " + printable_name(outcome.path) + " (" + std::to_string(outcome.rows) +
           (outcome.rows == 1 ? " row, " : " rows, ") + std::to_string(outcome.bytes) +
           (outcome.bytes == 1 ? " byte)" : " bytes)");
}

// A failed save, or a No to a question, asks again with the name in the
// field, so the work is never thrown away by accident; only a blank name
// leaves without saving, and only Esc goes back to editing.
std::optional<SaveOutcome> save_prompt(std::string_view default_name, std::string_view image, int rows,
                                       const LoadedFile& source, bool changed)
{
    int col = 0;
    std::string field(default_name);
    bool untouched = true;  // every name so far was the one offered, as it was
    for (;;) {
        clear_bottom_row();
        con::cputs("Output file [.ANS]? ");
        const std::string offered = without_trailing_blanks(field);
        ClearedField cleared;
        const int code = edit_name(field, col, cleared);
        if (code == retcode::esc)
            return std::nullopt;
        std::string name = without_trailing_blanks(field);
        if (name.empty()) {
            if (!changed || may_leave_unsaved())
                return SaveOutcome{};
            if (code == retcode::ctrl_y) {  // the name ^Y took comes back
                field = cleared.text;
                col = cleared.col;
            }
            field = without_trailing_blanks(field);
            untouched = untouched && field == offered;
            continue;
        }
        untouched = untouched && name == offered;
        name = with_ans_extension(name);
        const std::string path = name_to_path(name);
        field = name;
        col = 0;
        if (!may_save(name, path, untouched, source, rows))
            continue;
        const WriteResult result = write_file_safely(path, image);
        if (result == WriteResult::written)
            return SaveOutcome{true, path, rows, image.size()};
        clear_bottom_row();
        show_failure(result == WriteResult::cant_create ? "create" : "write", name);
        wait_for_key();
    }
}

}  // namespace tap
