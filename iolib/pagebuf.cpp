/*
 * Keeps a pool of up to ten off-screen page images and copies whole pages between them and the
 * video page. The pool grows on demand: pool_buffer calls binit, which also makes the adapter
 * decision, so once a pool page exists crtscreen is set as well. storage owns the pages and sbuff
 * mirrors their addresses, so the two must change together.
 */
#include "iolib/pagebuf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "iolib/pool.h"
#include "platform/console.h"

namespace tap {

namespace {
constexpr int initial_bfore = 15;
constexpr int initial_bback = 0;
}  // namespace

std::array<vptr, 10> sbuff{};
int buffers = 0;
char monochrome = 0;
vptr crtscreen = nullptr;
int bfore = initial_bfore;
int bback = initial_bback;

namespace {

// Must equal the size of sbuff, which binit indexes up to this limit.
constexpr int max_buffers = 10;

// Owns the pool buffers; sbuff holds their addresses. Freed only by a reset.
std::array<std::unique_ptr<vscreen>, max_buffers> storage;

bool adapter_decided = false;

// The page here is always the emulated colour page.
void decide_adapter()
{
    if (adapter_decided)
        return;
    monochrome = 0;
    crtscreen = &videopage();
    adapter_decided = true;
}

std::unique_ptr<vscreen> allocate_page(int n)
{
    try {
        return std::make_unique<vscreen>();  // value-initialised: 4000 zero bytes
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the program, so binit never stores a null page.
        con::stdout_printf("Not enough memory for screen buffer %d\r\n", n);
        std::exit(1);
    }
}

}  // namespace

void binit(int buff)
{
    buff = std::min(buff, max_buffers);
    // Starts at the current count, so existing pages keep their address and contents: with one
    // buffer allocated, binit(3) adds only pages 1 and 2.
    for (int i = std::max(buffers, 0); i < buff; ++i) {
        storage[i] = allocate_page(i);
        sbuff[i] = storage[i].get();
    }
    decide_adapter();
    // The pool only grows: a smaller request leaves the count as it is.
    buffers = std::max(buffers, buff);
}

vscreen* pool_buffer(int n)
{
    // Growth is capped at ten, so n = 12 allocates all ten pages and still returns null; a
    // negative n allocates nothing.
    if (n >= buffers)
        binit(n + 1);
    if (n < 0 || n >= buffers)
        return nullptr;
    return sbuff[n];
}

// White on blue, bfore 15 and bback 1, gives 1 * 16 + 15 = 31, or 0x1F.
unsigned char buffer_attr() { return static_cast<unsigned char>((bback * 16 + bfore) & 0xFF); }

void savescreen(int i)
{
    if (vscreen* b = pool_buffer(i))
        *b = *crtscreen;
}

void restorescreen(int i)
{
    if (vscreen* b = pool_buffer(i))
        *crtscreen = *b;
}

void save2buff(char* buff)
{
    // This path bypasses the pool, so crtscreen may still be null without this call.
    decide_adapter();
    if (buff != nullptr)
        std::memcpy(buff, crtscreen->data(), std::min<size_t>(crtscreen->size(), page_bytes));
}

void copyscreen(int i, int j)
{
    // Growing for the larger index covers both pages, so i needs no check against buffers below.
    const int top = std::max(i, j);
    if (top >= buffers)
        binit(top + 1);
    if (i < 0 || i > 4 || j < 0 || j >= buffers)
        return;
    *sbuff[j] = *sbuff[i];
}

void border(int color) { set_border_color(color & 0xFF); }

void reset_pagebufs()
{
    // Freeing the pages leaves the addresses in sbuff dangling, so they are cleared along with the
    // count.
    for (auto& page : storage)
        page.reset();
    sbuff.fill(nullptr);
    buffers = 0;
    monochrome = 0;
    crtscreen = nullptr;
    adapter_decided = false;
    bfore = initial_bfore;
    bback = initial_bback;
}

}  // namespace tap
