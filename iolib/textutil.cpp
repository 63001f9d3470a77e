#include "iolib/textutil.h"

namespace tap {

void pad(char* st, int len)
{
    int i = 0;
    while (i < len && st[i] != '\0')
        ++i;
    for (; i < len; ++i)
        st[i] = ' ';
    st[len < 0 ? 0 : len] = '\0';
}

void trim(char* st)
{
    int end = 0;  // one past the last character that is neither blank nor line feed
    for (int i = 0; st[i] != '\0'; ++i)
        if (st[i] != ' ' && st[i] != '\n')
            end = i + 1;
    st[end] = '\0';
}

char* strdel(char* st, int start, int count)
{
    int i = start;
    do {
        st[i] = st[i + count];
    } while (st[i++] != '\0');
    return st;
}

}  // namespace tap
