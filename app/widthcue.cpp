/*
 * Widens a document by copying its rows into a larger blank one.
 */
#include "app/widthcue.h"

#ifdef TAP_TEST_HOOKS
#include <cstdlib>
#include <cstring>
#endif

namespace tap {

#ifdef TAP_TEST_HOOKS
void widen_on_cue(Document& d)
{
    const char* cue = std::getenv("TAPESTRIUM_TEST_WIDTH");
    const int width = cue != nullptr ? std::atoi(cue) : 0;
    if (width <= d.width || width > 255)
        return;
    Document wide = blank_document(d.rows, width);
    for (int r = 0; r < d.rows; ++r) {
        // The count leaves out the NUL, so the blanks behind the copied cells survive: 80 cells in
        // a width of 132 keep 52.
        const size_t n = std::strlen(d.textrow(r));
        std::memcpy(wide.textrow(r), d.textrow(r), n);
        std::memcpy(wide.attrrow(r), d.attrrow(r), n);
    }
    wide.sauce = d.sauce;
    d = std::move(wide);
}
#else
void widen_on_cue(Document&) {}
#endif

}  // namespace tap
