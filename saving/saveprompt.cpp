#include "saving/saveprompt.h"

#include <algorithm>
#include <array>

#include "ansifile/filename.h"
#include "iolib/getstring.h"
#include "iolib/retcodes.h"
#include "iolib/screenrows.h"
#include "platform/console.h"
#include "platform/textpage.h"
#include "platform/printable.h"
#include "saving/safewrite.h"
#include "saving/shownname.h"

namespace tap {

namespace {

std::string saved_to;  // see work_saved_to

// On the key row (25).
constexpr int name_field_x = 25;
constexpr int name_field_columns = page_cols - name_field_x + 1;  // to column 80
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
    con::gotoxy(1, keyrow());
    con::clreol();
}

constexpr size_t message_columns = page_cols - 1;  // column 80 would wrap and scroll

// Every copy a save of this run left behind, for the closing line: a save
// that failed and went back to editing leaves its copy there too.
std::vector<LeftCopy> copies_left;

size_t room_for(size_t words) { return message_columns > words ? message_columns - words : 0; }

// A message on row 25 about a name: the name cut to fit between the words.
void show_about(const std::string& before, const std::string& name, const std::string& after)
{
    con::cputs(before + shown_name(name, room_for(before.size() + after.size())) + after);
}

// The same about a file and the copy of it that was left: the copy's name,
// which tells where the old bytes are, is cut only when the file's name,
// cut first, leaves too little room.
void show_about_copy(const std::string& before, const std::string& name, const std::string& middle,
                     const std::string& copy, const std::string& after)
{
    const size_t room = room_for(before.size() + middle.size() + after.size());
    const size_t least_for_name = std::min<size_t>(room / 2, 3);
    const std::string shown_copy = shown_name(copy, room - least_for_name);
    con::cputs(before + shown_name(name, room - shown_copy.size()) + middle + shown_copy + after);
}

// The copy as row 25 shows it beside name: its name on the page follows the
// name as it was typed ("pic.ans" + ".tapestrium-copy"), where it lies beside
// the file's path as written.
std::string shown_copy_name(const std::string& name, const std::string& path, const std::string& copy)
{
    return copy.rfind(path, 0) == 0 ? name + copy.substr(path.size()) : copy;
}

void show_failure(WriteResult result, const std::string& name, const std::string& path)
{
    const std::string copy = shown_copy_name(name, path, kept_copy());
    if (result == WriteResult::cant_restore)
        show_about_copy("Can't write ", name, "; old bytes kept in ", copy, ". Press key...");
    else if (!kept_copy().empty())
        show_about_copy("Can't write ", name, " (unchanged); ", copy, " was left. Press key...");
    else
        show_about(result == WriteResult::cant_create ? "Can't create " : "Can't write ", name, ". Press key...");
}

// One key, not echoed: whether it is Y (or y).
bool answers_yes()
{
    const Key key = con::getkey();
    return key.typed() && (key.ch == 'Y' || key.ch == 'y');
}

// Asks on row 25 before name is replaced, question being the words after
// the name; Y (or y) agrees.
bool may_replace(const std::string& name, const std::string& question)
{
    clear_bottom_row();
    show_about("", name, question);
    return answers_yes();
}

// Asks on row 25 before the work is left unsaved; Y (or y) agrees.
bool may_leave_unsaved()
{
    clear_bottom_row();
    con::cputs("Leave without saving (Y/N)?");
    return answers_yes();
}

// The name field, len characters, shown in the columns left on row 25.
// Returns the exit code of the key that ended it; when ^Y blanked it,
// cleared holds what was there.
int edit_name(std::string& field, int& col, ClearedField& cleared)
{
    const size_t len = std::max(name_capacity, field.size() + name_field_columns);
    field.resize(len + 1, '\0');
    const int code = getstring(name_field_x, keyrow(), &col, field.data(), static_cast<int>(len),
                               name_field_columns, &cleared);
    field.resize(std::char_traits<char>::length(field.data()));
    return code;
}

// Asks before replacing name: the loaded file when the image lacks some of
// it, each loss in turn; another existing file when the name is the one
// offered, untouched (the default of "art.scr" saves as "art.ans", and a
// file that could not be read loaded as a new one).
bool may_save(const std::string& name, const std::string& path, bool untouched, const LoadedFile& source, int rows,
              std::string_view first_question)
{
    if (!first_question.empty() && !may_replace(name, std::string(first_question)))
        return false;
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
    std::string line = "Not saved";
    if (outcome.saved)
        line = "Saved " + printable_name(outcome.path) + " (" + std::to_string(outcome.rows) +
               (outcome.rows == 1 ? " row, " : " rows, ") + std::to_string(outcome.bytes) +
               (outcome.bytes == 1 ? " byte)" : " bytes)");
    for (const LeftCopy& left : outcome.copies_left) {
        if (left.file_whole)
            line += "\n" + printable_name(left.copy) + " (the old bytes of " + printable_name(left.file) + ") was left";
        else
            line += "\n" + printable_name(left.file) + " may be incomplete: its old bytes are in "
                    + printable_name(left.copy);
    }
    return line;
}

// A failed save, or a No to a question, asks again with the name in the
// field, so the work is never thrown away by accident; only a blank name
// leaves without saving, and only Esc goes back to editing.
std::optional<SaveOutcome> save_prompt(std::string_view default_name, std::string_view image, int rows,
                                       const LoadedFile& source, bool changed, std::string_view first_question)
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
                return SaveOutcome{false, "", 0, 0, copies_left};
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
        if (!may_save(name, path, untouched, source, rows, first_question))
            continue;
        const WriteResult result = write_file_safely(path, image);
        if (!kept_copy().empty())
            copies_left.push_back({path, kept_copy(), result != WriteResult::cant_restore});
        if (result == WriteResult::written) {
            saved_to = path;
            return SaveOutcome{true, path, rows, image.size(), copies_left};
        }
        clear_bottom_row();
        show_failure(result, name, path);
        con::getkey();
    }
}

const std::string& work_saved_to() { return saved_to; }

void forget_work_saved() { saved_to.clear(); }

}  // namespace tap
