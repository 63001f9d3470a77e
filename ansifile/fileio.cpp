/*
 * Writes bytes out in full and syncs directory entries through plain POSIX calls, with SIGXFSZ
 * ignored while a guard object lives.
 */
#include "ansifile/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tap {

IgnoreFileSizeSignal::IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved);
}

// Restores the action saved at construction, so nested guards must end in reverse order.
IgnoreFileSizeSignal::~IgnoreFileSizeSignal() { sigaction(SIGXFSZ, &saved, nullptr); }

int write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write of 0 bytes sets no errno and could repeat forever, so it is reported as EIO.
        if (n == 0)
            return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

std::string directory_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For "/a" the slash is at 0 and substr would give an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

void sync_directory(const std::string& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace tap
