#include "ansifile/document.h"

#include <algorithm>

namespace tap {

namespace {

void blank_row(Document& d, int r)
{
    char* t = d.textrow(r);
    std::fill_n(t, d.width, ' ');
    t[d.width] = '\0';
    char* a = d.attrrow(r);
    std::fill_n(a, d.width, blank_attr);
    a[d.width] = '\0';
}

// True when the record is one that turning iCE colours on made, and nothing
// else has touched.
bool made_for_ice(const Sauce& s)
{
    Sauce fresh = Sauce::blank();
    fresh.set_ice(true);
    return s.record == fresh.record && s.comments.empty();
}

}  // namespace

void Document::resize(int new_rows)
{
    const int old_rows = rows;
    const size_t bytes = static_cast<size_t>(new_rows) * static_cast<size_t>(stride());
    // Room for both grids first: when memory runs out, nothing has changed.
    text.reserve(bytes);
    attrs.reserve(bytes);
    text.resize(bytes);
    attrs.resize(bytes);
    rows = new_rows;
    for (int r = old_rows; r < new_rows; ++r)
        blank_row(*this, r);
}

Document blank_document(int rows, int width)
{
    Document d;
    d.width = width;
    d.resize(rows);
    return d;
}

void toggle_ice(Document& d)
{
    const bool on = !d.ice();
    if (!d.sauce.has_value()) {
        if (!on)
            return;
        d.sauce = Sauce::blank();
    }
    if (!on && made_for_ice(*d.sauce))
        d.sauce.reset();
    else
        d.sauce->set_ice(on);
}

}  // namespace tap
