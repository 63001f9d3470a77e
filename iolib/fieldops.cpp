/*
 * Works out cursor columns in a blank-padded field without changing its text; len must be at least
 * 1.
 */
#include "iolib/fieldops.h"

namespace tap::field {

namespace {
bool blank(char c) { return c == ' '; }
}  // namespace

// From inside a word this goes to the start of the word before it: in "ab cd" column 4 gives 0.
int word_left(const char* st, int n)
{
    while (n > 0 && !blank(st[n]))
        --n;
    while (n > 0 && blank(st[n]))
        --n;
    while (n > 0 && !blank(st[n]))
        --n;
    if (blank(st[n]))
        ++n;
    return n;
}

int word_right(const char* st, int n, int len)
{
    const int last = len - 1;
    while (n < last && !blank(st[n]))
        ++n;
    const int after_word = n;
    while (n < last && blank(st[n]))
        ++n;
    if (n == last) {  // no following word: one blank past the last one
        n = after_word;
        if (n < last)
            ++n;
    }
    return n;
}

int next_tab(int n, int len)
{
    const int last = len - 1;
    // Stepping first makes a tab stop move on, 5 to 10. From the last column the result is len,
    // which edit_field takes as leaving the field.
    ++n;
    while (n < last && n % 5 != 0)
        ++n;
    return n;
}

int end_of_text(const char* st, int len)
{
    const int last = len - 1;
    int n = last;
    while (n > 0 && blank(st[n - 1]))
        --n;
    if (n < last)
        ++n;
    return n;
}

int start_of_text(const char* st, int len)
{
    const int last = len - 1;
    int n = 1;
    while (blank(st[n - 1]) && n < last)
        ++n;
    return n;
}

int word_run_end(const char* st, int n, int len)
{
    const int last = len - 1;
    int p = n;
    const bool on_blank = blank(st[n]);
    while (p < last && blank(st[p]) == on_blank)
        ++p;
    return p;
}

}  // namespace tap::field
