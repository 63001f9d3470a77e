#include "iolib/pagebuf.h"
#include "iolib/pool.h"
#include "platform/console.h"

namespace tap {

namespace {

// Writes st from (x, y) on, character k with attribute attr_of(k); text that
// would run past the last cell of the page is dropped.
template <typename AttrOf>
void write_cells(int b, int x, int y, const char* st, AttrOf attr_of)
{
    vscreen* page = pool_buffer(b);
    if (page == nullptr)
        return;
    long long at = con::mode_offset(x, y);
    const auto bytes = static_cast<long long>(page->size());
    for (int k = 0; st[k] != '\0' && at + 1 < bytes; ++k, at += 2) {
        if (at < 0)
            continue;
        (*page)[at] = static_cast<unsigned char>(st[k]);
        (*page)[at + 1] = attr_of(k);
    }
}

}  // namespace

void bclear(int b)
{
    vscreen* page = pool_buffer(b);
    if (page == nullptr)
        return;
    blank_cells(page->data(), page->rows() * page->cols(), buffer_attr());
}

void bwrite(int b, int x, int y, const char* st)
{
    const unsigned char attr = buffer_attr();
    write_cells(b, x, y, st, [attr](int) { return attr; });
}

void cwrite(int b, int x, int y, const char* st, const char* co)
{
    write_cells(b, x, y, st, [co](int k) { return static_cast<unsigned char>(co[k]); });
}

}  // namespace tap
