#include "iolib/typedentry.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "iolib/getstring.h"
#include "iolib/textutil.h"
#include "platform/console.h"
#include "platform/textpage.h"

namespace tap {

namespace {

// The field text: 80 characters of storage, more only for a wider field.
std::string field_storage(int w) { return std::string(static_cast<size_t>(std::max(page_cols, w + 1)), '\0'); }

// Edits the formatted value in a field of width w until its text reads back
// as a number (or is empty), then shows the value again through the console.
// show formats the value into the text; read parses the text and reports
// whether it held a number.
template <typename Show, typename Read>
int typed_entry(int x, int y, int w, Show show, Read read)
{
    std::string temp = field_storage(w);
    int col = 0;
    int retcd = 0;
    for (;;) {
        show(temp);
        retcd = getstring(x, y, &col, temp.data(), w);
        trim(temp.data());
        if (read(temp.data()))
            break;
        con::bell();
        // A field that ended by running past its end leaves col at w; the
        // retry starts on the last column instead.
        col = std::min(col, w - 1);
    }
    show(temp);
    con::gotoxy(x, y);
    con::cprintf("%s", temp.c_str());
    return retcd;
}

}  // namespace

int getint(int x, int y, int* i, int w)
{
    char format[32];
    std::snprintf(format, sizeof format, "%%%dd", w);
    return typed_entry(
        x, y, w,
        [&](std::string& temp) { std::snprintf(temp.data(), temp.size(), format, *i); },
        [&](const char* text) { return std::sscanf(text, "%d", i) != 0; });
}

int getfloat(int x, int y, float* f, int w, int d)
{
    char format[48];
    std::snprintf(format, sizeof format, "%%%d.%df", w, d);
    return typed_entry(
        x, y, w,
        [&](std::string& temp) { std::snprintf(temp.data(), temp.size(), format, static_cast<double>(*f)); },
        [&](const char* text) { return std::sscanf(text, "%f", f) != 0; });
}

int getachar(int x, int y, char* ch)
{
    char temp[2] = {*ch, '\0'};
    int col = 0;
    const int retcd = getstring(x, y, &col, temp, 1);
    *ch = temp[0];
    return retcd;
}

int nonblank(const char* st)
{
    for (; *st != '\0'; ++st)
        if (*st != ' ')
            return 1;
    return 0;
}

namespace {

template <typename Convert>
char* convert_case(char* st, Convert convert)
{
    trim(st);
    for (; *st != '\0'; ++st)
        *st = convert(*st);
    return st;
}

}  // namespace

char* lcase(char* st)
{
    return convert_case(st, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
}

char* ucase(char* st)
{
    return convert_case(st, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; });
}

}  // namespace tap
