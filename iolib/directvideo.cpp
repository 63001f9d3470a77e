#include "iolib/directvideo.h"

#include "iolib/pagebuf.h"
#include "platform/console.h"

namespace tap {

namespace {

// The cell at a byte offset, or null when it lies outside the page (or no
// page has been chosen yet).
unsigned char* cell_at(long long at)
{
    if (crtscreen == nullptr || at < 0 || at + 1 >= static_cast<long long>(crtscreen->size()))
        return nullptr;
    return crtscreen->data() + at;
}

}  // namespace

void sputsxy(int x, int y, const char* st)
{
    long long at = con::mode_offset(x, y);
    for (; *st != '\0' && crtscreen != nullptr && at < static_cast<long long>(crtscreen->size()); ++st, at += 2)
        if (unsigned char* cell = cell_at(at))
            cell[0] = static_cast<unsigned char>(*st);
}

void sputchxy(int x, int y, char ch)
{
    if (unsigned char* cell = cell_at(con::mode_offset(x, y)))
        cell[0] = static_cast<unsigned char>(ch);
}

void cputchxy(int x, int y, char ch, int attr)
{
    if (unsigned char* cell = cell_at(con::mode_offset(x, y))) {
        cell[0] = static_cast<unsigned char>(ch);
        cell[1] = static_cast<unsigned char>(attr & 0xFF);
    }
}

}  // namespace tap
