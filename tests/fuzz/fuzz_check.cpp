#include "tests/fuzz/fuzz_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tap::fuzz {

void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", what, file, line);
    std::abort();
}

std::vector<std::string_view> chunks(std::string_view bytes)
{
    // FNV-1a of the bytes seeds a xorshift generator: the same input always
    // splits the same way, and any change to it splits it differently.
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h |= 1;
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < bytes.size()) {
        h ^= h << 13;
        h ^= h >> 7;
        h ^= h << 17;
        const size_t n = (h & 0xF0) == 0 ? 64 + (h >> 8) % 4096 : 1 + (h >> 8) % 16;
        out.push_back(bytes.substr(at, n));
        at += out.back().size();
    }
    return out;
}

ScratchFile::ScratchFile()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tapfuzz.XXXXXX";
    if (!mkdtemp(pattern.data()))
        fail("mkdtemp", __FILE__, __LINE__);
    dir = pattern;
    file = dir + "/input.ans";
}

ScratchFile::~ScratchFile()
{
    unlink(file.c_str());
    rmdir(dir.c_str());
}

void ScratchFile::write(std::string_view bytes)
{
    // A new file each time: truncating one that has data makes some file
    // systems flush it to disk on close, which would slow every run down.
    unlink(file.c_str());
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        fail("open scratch file", __FILE__, __LINE__);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            fail("write scratch file", __FILE__, __LINE__);
        done += static_cast<size_t>(n);
    }
    close(fd);
}

}  // namespace tap::fuzz
