/*
 * Loads a file into the global screen and colormap and aborts when the loader broke its bounds or
 * a cell differs from the workspace that was written. Guard bytes go in first, then comes the
 * load, then the shape check that looks for the guards, and last the cell comparison, which works
 * out per row how much of it survives writing.
 */
#include "tests/fuzz/workspace_check.h"

#include <cstdio>
#include <cstring>

#include "ansifile/encoder.h"
#include "ansifile/loader.h"
#include "platform/ansidriver.h"
#include "platform/console.h"
#include "tests/fuzz/fuzz_check.h"

namespace tap::fuzz {

namespace {

constexpr int loaded_rows = 24;
constexpr unsigned char cleared_attr = 0x0E;

unsigned char at(const grid& g, int r, int c) { return static_cast<unsigned char>(g[r * ws_stride + c]); }

// Length of a row once the blanks on black at its end are gone.
int kept_length(const grid& text, const grid& attrs, int r)
{
    int len = static_cast<int>(strnlen(text.data() + r * ws_stride, 80));
    // Bit 7 is not tested, so a blank in 0x8F is dropped too. With a blank in 0x1F at column 5 and
    // only blanks in 0x0F after it, the length is 6.
    while (len > 0 && at(text, r, len - 1) == ' ' && (at(attrs, r, len - 1) & 0x70) == 0)
        --len;
    return len;
}

}  // namespace

void set_guards()
{
    for (int r = 0; r < 25; ++r) {
        screen[r * ws_stride + 80] = '\0';
        colormap[r * ws_stride + 80] = guard_attr;
    }
    for (int c = 0; c < 80; ++c) {
        screen[24 * ws_stride + c] = guard_text;
        colormap[24 * ws_stride + c] = guard_attr;
    }
}

void check_loaded_shape()
{
    for (int r = 0; r < loaded_rows; ++r) {
        TAP_FUZZ_CHECK(std::memchr(screen.data() + r * ws_stride, 0, 80) == nullptr);
        TAP_FUZZ_CHECK(screen[r * ws_stride + 80] == '\0');
        TAP_FUZZ_CHECK(colormap[r * ws_stride + 80] == guard_attr);
    }
    for (int c = 0; c <= 80; ++c) {
        TAP_FUZZ_CHECK(screen[24 * ws_stride + c] == (c < 80 ? guard_text : '\0'));
        TAP_FUZZ_CHECK(colormap[24 * ws_stride + c] == guard_attr);
    }
    const auto& st = con::state();
    TAP_FUZZ_CHECK(st.x >= 1 && st.x <= 80 && st.y >= 1 && st.y <= 25);
}

void load(const std::string& path)
{
    // Console and driver outlive a run; without both resets a result could depend on the input
    // before.
    con::state() = con::State{1, 1, cleared_attr};
    con::stdout_driver().reset();
    std::string name = path;
    getfile(name);
    TAP_FUZZ_CHECK(name == path);
}

void check_round_trip(const grid& text, const grid& attrs)
{
    for (int r = 0; r < loaded_rows; ++r) {
        const int kept = r < 22 ? kept_length(text, attrs, r) : 0;
        for (int c = 0; c < 80; ++c) {
            // Bit 7 is masked only for kept cells: 0x9F may come back as 0x1F, but a dropped blank
            // must be exactly 0x0E.
            const bool same = c < kept ? at(screen, r, c) == at(text, r, c) &&
                                             (at(colormap, r, c) & 0x7F) == (at(attrs, r, c) & 0x7F)
                                       : at(screen, r, c) == ' ' && at(colormap, r, c) == cleared_attr;
            if (!same) {
                std::fprintf(stderr, "row %d column %d: wrote %02x/%02x (kept %d), loaded %02x/%02x\n", r, c,
                             at(text, r, c), at(attrs, r, c), kept, at(screen, r, c), at(colormap, r, c));
                fail("a written cell comes back as the round-trip rule says", __FILE__, __LINE__);
            }
        }
    }
}

// text and attrs must be copies, not screen and colormap themselves, which the load overwrites
// before the comparison.
void write_load_and_check(ScratchFile& file, const grid& text, const grid& attrs)
{
    file.write(ansi_image(text, attrs));
    set_guards();
    load(file.path());
    check_loaded_shape();
    check_round_trip(text, attrs);
}

}  // namespace tap::fuzz
