/*
 * Sends what remains after each write until nothing is left, so a failure can follow bytes already
 * written; empty input makes no call.
 */
#include "platform/writeall.h"

#include <unistd.h>

#include <cerrno>

namespace tap {

int write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

}  // namespace tap
