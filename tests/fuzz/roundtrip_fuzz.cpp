// Write then load. The input describes a workspace of 22 rows of 80 cells:
// each pair of bytes (op, value) either sets the attribute for the cells that
// follow (op below 0x40), places one character (op below 0x80) or a run of
// (op & 0x7F) + 1 copies of it. Characters are 1-255 without the bytes a
// console does not show as glyphs (CR, LF, Ctrl-Z, ESC), which become
// blanks, as NUL does; cells the input does not reach are blanks in 15, as
// start-up leaves them. The workspace is written with the writer's byte
// function, loaded again, and compared under the round-trip rule.
#include <cstdint>
#include <string_view>

#include "ansifile/encoder.h"
#include "ansifile/workspace.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/workspace_check.h"

namespace {

using namespace tap;

char cell_char(unsigned char v)
{
    switch (v) {
    case 0x00:
    case 0x0A:
    case 0x0D:
    case 0x1A:
    case 0x1B: return ' ';
    default: return static_cast<char>(v);
    }
}

void build(const std::uint8_t* data, size_t size, grid& text, grid& attrs)
{
    text.fill('\0');
    attrs.fill(15);
    for (int r = 0; r < saved_rows; ++r)
        for (int c = 0; c < 80; ++c)
            text[r * ws_stride + c] = ' ';
    int cell = 0;
    char attr = 15;
    for (size_t i = 0; i + 1 < size && cell < saved_rows * 80; i += 2) {
        const unsigned char op = data[i];
        const unsigned char value = data[i + 1];
        if (op < 0x40) {
            attr = static_cast<char>(value);
            continue;
        }
        const int n = op < 0x80 ? 1 : (op & 0x7F) + 1;
        for (int k = 0; k < n && cell < saved_rows * 80; ++k, ++cell) {
            const int at = (cell / 80) * ws_stride + cell % 80;
            text[at] = cell_char(value);
            attrs[at] = attr;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static fuzz::ScratchFile file;
    static grid text;
    static grid attrs;

    build(data, size, text, attrs);
    fuzz::write_load_and_check(file, text, attrs);
    return 0;
}
