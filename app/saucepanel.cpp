// The SAUCE panel of canvas mode: title, author and group read and edited in
// fields over the canvas, which is shown again unchanged when it closes.
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "app/canvasarms.h"
#include "ioedc/panel.h"
#include "iolib/getstring.h"
#include "iolib/pagebuf.h"
#include "iolib/retcodes.h"
#include "iolib/settings.h"

namespace tap {

namespace {

constexpr int field_x = 21;
constexpr int field_y = 11;  // title; author and group on the rows below
constexpr std::array<int, 3> field_len = {sauce_title_len, sauce_author_len, sauce_group_len};

std::string without_trailing_blanks(const char* s)
{
    std::string t(s);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

// Edits the three fields in turn: Up goes back one, Esc gives up, any other
// key that ends a field goes on to the next. False when given up.
bool editfields(std::array<std::string, 3>& values)
{
    for (int i = 0; i < 3;) {
        std::array<char, page_cols + 1> field{};
        std::copy_n(values[i].begin(), std::min<size_t>(values[i].size(), field_len[i]), field.begin());
        int col = 0;
        const int code = getstring(field_x, field_y + i, &col, field.data(), field_len[i]);
        values[i] = without_trailing_blanks(field.data());
        if (code == retcode::esc)
            return false;
        if (code == retcode::up)
            i = std::max(0, i - 1);
        else
            ++i;
    }
    return true;
}

}  // namespace

void saucepanel(Document& c, const std::function<void()>& written)
{
    open_panel(sauce_panel());
    std::array<std::string, 3> values;
    if (c.sauce.has_value())
        values = {c.sauce->title(), c.sauce->author(), c.sauce->group()};
    for (int i = 0; i < 3; ++i)  // show every field before the first is edited
        bwrite(0, field_x, field_y + i, values[i].c_str());
    restorescreen(0);

    const int savecolx = colx;
    colx = 0;  // the status line's column number is not the field's
    const bool accepted = editfields(values);
    colx = savecolx;
    restorescreen(1);
    if (!accepted)
        return;
    if (!c.sauce.has_value()) {
        if (values[0].empty() && values[1].empty() && values[2].empty())
            return;  // nothing filled in: the file stays without a record
        c.sauce = Sauce::blank();
    }
    // Only what was changed is written, so a field left alone keeps its bytes
    // (records from elsewhere may pad with NULs where we pad with blanks).
    const auto set = [&](bool differs, auto write) {
        if (!differs)
            return;
        write();
        if (written)
            written();
    };
    set(values[0] != c.sauce->title(), [&] { c.sauce->set_title(values[0]); });
    set(values[1] != c.sauce->author(), [&] { c.sauce->set_author(values[1]); });
    set(values[2] != c.sauce->group(), [&] { c.sauce->set_group(values[2]); });
}

}  // namespace tap
