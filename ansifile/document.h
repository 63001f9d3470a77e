#pragma once
// The document both modes edit: rows of cells (a CP437 glyph and its PC text
// attribute), its width, its height, and its SAUCE record, which holds its
// iCE state. Rows keep the workspace's layout: stride() bytes a row, the
// glyphs of a row a NUL-terminated string of at most width, the attributes
// parallel with one byte behind each row; so the routines that take a grid
// and its width take a document's as they take the workspace's.
#include <cstddef>
#include <optional>
#include <vector>

#include "ansifile/sauce.h"
#include "platform/textpage.h"

namespace tap {

// The attribute of a blank row: light grey on black, as an ANSI screen starts.
inline constexpr char blank_attr = 0x07;

struct Document {
    int width = page_cols;      // cells a row
    int rows = 0;               // rows in use
    std::vector<char> text;     // rows * stride() bytes
    std::vector<char> attrs;    // rows * stride() bytes
    std::optional<Sauce> sauce;

    int stride() const { return width + 1; }
    char* textrow(int r) { return text.data() + offset(r); }
    const char* textrow(int r) const { return text.data() + offset(r); }
    char* attrrow(int r) { return attrs.data() + offset(r); }
    const char* attrrow(int r) const { return attrs.data() + offset(r); }
    // Bit 7 of an attribute is a bright background, not blink: the SAUCE flag.
    bool ice() const { return sauce.has_value() && sauce->ice(); }

    // Grows with blank rows (width blanks in blank_attr, a 0 behind them), or
    // drops the last rows. Out of memory, it throws std::bad_alloc with the
    // document unchanged.
    void resize(int new_rows);

private:
    size_t offset(int r) const { return static_cast<size_t>(r) * static_cast<size_t>(stride()); }
};

// rows blank rows of width cells.
Document blank_document(int rows, int width = page_cols);

// iCE colours on or off. Turning them on gives a document without a record a
// new one, so the choice is saved with the art; turning them off again takes
// that record away while it holds nothing else.
void toggle_ice(Document& d);

}  // namespace tap
