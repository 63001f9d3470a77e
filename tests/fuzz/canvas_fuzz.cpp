// Canvas mode's files over arbitrary file contents. The loaded canvas is
// 1-9,999 rows of 1-255 characters (as its SAUCE record says, else 80),
// each row ending in its NUL; written and loaded again, it comes back cell
// for cell (blanks on black at a row's end as blanks in attribute 7, but for
// the last row's first cell), as tall and as wide as before, and writing and
// loading again gives the same bytes again.
#include <cstdint>
#include <string>
#include <string_view>

#include "ansifile/canvas.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace tap;

void check_shape(Canvas& c)
{
    TAP_FUZZ_CHECK(c.rows >= canvas_min_rows && c.rows <= canvas_max_rows);
    TAP_FUZZ_CHECK(c.width >= canvas_min_cols && c.width <= canvas_max_cols);
    TAP_FUZZ_CHECK(c.width == 80 || c.sauce.has_value());
    const size_t w = static_cast<size_t>(c.width);
    TAP_FUZZ_CHECK(c.text.size() == static_cast<size_t>(c.rows) * (w + 1));
    TAP_FUZZ_CHECK(c.attrs.size() == static_cast<size_t>(c.rows) * (w + 1));
    for (int r = 0; r < c.rows; ++r) {
        TAP_FUZZ_CHECK(std::string_view(c.textrow(r), w).find('\0') == std::string_view::npos);
        TAP_FUZZ_CHECK(c.textrow(r)[w] == '\0');
    }
}

int trimmed(Canvas& c, int r)
{
    int len = c.width;
    while (len > 0 && c.textrow(r)[len - 1] == ' ' && (c.attrrow(r)[len - 1] & 0x70) == 0)
        --len;
    return len;
}

void check_round_trip(Canvas& written, Canvas& back)
{
    TAP_FUZZ_CHECK(back.rows == written.rows);
    TAP_FUZZ_CHECK(back.width == written.width);
    TAP_FUZZ_CHECK(back.sauce.has_value() == written.sauce.has_value());
    for (int r = 0; r < back.rows; ++r) {
        // The last row is written at least to its first cell.
        const int len = r == written.rows - 1 ? std::max(trimmed(written, r), 1) : trimmed(written, r);
        for (int j = 0; j < written.width; ++j) {
            TAP_FUZZ_CHECK(back.textrow(r)[j] == (j < len ? written.textrow(r)[j] : ' '));
            TAP_FUZZ_CHECK(back.attrrow(r)[j] == (j < len ? written.attrrow(r)[j] : 0x07));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static fuzz::ScratchFile file;

    file.write(std::string_view(reinterpret_cast<const char*>(data), size));
    Canvas first = load_canvas(file.path()).doc;
    check_shape(first);

    const std::string image = canvas_image(first);
    file.write(image);
    auto [second, second_file] = load_canvas(file.path());
    check_shape(second);
    check_round_trip(first, second);
    TAP_FUZZ_CHECK(!second_file.rows_dropped);

    // Save, load, save gives the same bytes twice.
    TAP_FUZZ_CHECK(canvas_image(second) == image);
    return 0;
}
