#include "ansifile/safewrite.h"

#include "ansifile/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tap {

namespace {

constexpr int max_link_hops = 40;

// The path with its symbolic links followed; a dangling link gives the path
// it points to, so that saving creates that file.
std::string follow_links(std::string path)
{
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return path;
        std::string next(target.data(), static_cast<size_t>(n));
        if (next.front() != '/')
            next = directory_of(path) + "/" + next;
        path = next;
    }
    return path;
}

mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

WriteResult write_file_safely(const std::string& path, std::string_view bytes)
{
    const std::string target = follow_links(path);
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists ? !S_ISREG(old.st_mode) : errno != ENOENT)
        return WriteResult::cant_create;

    const std::string dir = directory_of(target);
    std::string temp = dir + "/.tapestrium-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return WriteResult::cant_create;

    if (exists) {
        // Keeping the owner needs privileges; without them the file is ours.
        // (Before the mode: a change of owner clears the set-id bits.)
        [[maybe_unused]] const int owned = fchown(fd, old.st_uid, old.st_gid);
    }
    bool ok = fchmod(fd, exists ? (old.st_mode & 07777) : new_file_mode()) == 0;
    {
        const IgnoreFileSizeSignal guard;
        ok = ok && write_all(fd, bytes) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return WriteResult::cant_write;
    }
    sync_directory(dir);
    return WriteResult::written;
}

}  // namespace tap
