// The ANSI driver fed arbitrary bytes, cut into pieces at arbitrary points.
// After every write the console cursor is on the page; no cell's character
// is ESC (ESC always starts a sequence, it is never a glyph); the result
// does not depend on where the bytes were cut; and after a reset the driver
// is not stuck: a plain character lands at the cursor. ASan watches that
// nothing outside the 4000-byte page is written.
#include <cstdint>
#include <string_view>

#include "platform/ansidriver.h"
#include "platform/console.h"
#include "platform/textpage.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace tap;

void start()
{
    for (int i = 0; i < page_bytes; i += 2) {
        videopage()[i] = ' ';
        videopage()[i + 1] = 0x07;
    }
    con::state() = con::State{};
    con::stdout_driver().reset();
}

void check_cursor()
{
    const auto& st = con::state();
    TAP_FUZZ_CHECK(st.x >= 1 && st.x <= page_cols);
    TAP_FUZZ_CHECK(st.y >= 1 && st.y <= page_rows);
}

struct Outcome {
    vscreen page;
    con::State state;
};

Outcome outcome() { return {videopage(), con::state()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    start();
    for (const auto piece : fuzz::chunks(bytes)) {
        con::stdout_write(piece);
        check_cursor();
    }
    const Outcome cut = outcome();
    for (int i = 0; i < page_bytes; i += 2)
        TAP_FUZZ_CHECK(cut.page[i] != 0x1B);

    start();
    con::stdout_write(bytes);
    check_cursor();
    const Outcome whole = outcome();
    TAP_FUZZ_CHECK(cut.page == whole.page);
    TAP_FUZZ_CHECK(cut.state.x == whole.state.x && cut.state.y == whole.state.y);
    TAP_FUZZ_CHECK(cut.state.attr == whole.state.attr);

    con::stdout_driver().reset();
    const con::State before = con::state();
    con::stdout_write("A");
    check_cursor();
    // An 'A' in the last cell wraps at once and scrolls itself up a row.
    const bool scrolled = before.x == page_cols && before.y == page_rows;
    const int at = cell_offset(before.x, scrolled ? page_rows - 1 : before.y);
    TAP_FUZZ_CHECK(videopage()[at] == 'A');
    TAP_FUZZ_CHECK(videopage()[at + 1] == before.attr);
    return 0;
}
