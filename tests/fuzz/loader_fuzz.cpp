// The loader over arbitrary file contents. After the load, rows 0-23 hold 80
// characters each, row 24 and column 80 are untouched, and the console cursor
// is on the page. The loaded picture is then saved and loaded again, and must
// come back as the round-trip rule says.
#include <cstdint>
#include <string_view>

#include "ansifile/workspace.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/workspace_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace tap;
    static fuzz::ScratchFile file;

    fuzz::set_guards();
    file.write(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::load(file.path());
    fuzz::check_loaded_shape();

    const grid text = screen;
    const grid attrs = colormap;
    fuzz::write_load_and_check(file, text, attrs);
    return 0;
}
