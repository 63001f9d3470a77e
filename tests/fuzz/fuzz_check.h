#pragma once
// Helpers shared by the fuzz targets: a failed invariant aborts with a message
// (libFuzzer then keeps the input), read chunks come from a seeded generator,
// and the loader gets its input through a file in a private directory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tap::fuzz {

[[noreturn]] void fail(const char* what, const char* file, int line);

#define TAP_FUZZ_CHECK(cond)                                  \
    do {                                                      \
        if (!(cond))                                          \
            ::tap::fuzz::fail(#cond, __FILE__, __LINE__);     \
    } while (0)

// Cuts bytes into pieces whose sizes follow from the bytes themselves: mostly
// short ones (1-16), so that sequences are cut anywhere, and a few long ones.
std::vector<std::string_view> chunks(std::string_view bytes);

// A file the loader can open, in a directory made once per process; the
// directory goes at exit.
class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's contents.
    void write(std::string_view bytes);
    const std::string& path() const { return file; }

private:
    std::string dir;
    std::string file;
};

}  // namespace tap::fuzz
