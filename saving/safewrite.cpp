#include "saving/safewrite.h"

#include "platform/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <vector>

namespace tap {

namespace {

constexpr int max_link_hops = 40;

std::string last_written;

// In a directory that is sticky and writable by all (as /tmp), anyone can
// plant a link; one is followed there only when it is the user's own or the
// directory owner's, as the kernel's protected-symlinks rule has it.
bool may_follow(const std::string& link, uid_t link_owner)
{
    struct stat dir;
    if (stat(directory_of(link).c_str(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link_owner == geteuid() || link_owner == dir.st_uid;
}

std::deque<std::string> components(std::string_view path)
{
    std::deque<std::string> out;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at)
            out.emplace_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return out;
}

// The path with every symbolic link in it followed, in the directories on
// the way as well as at the end; a dangling link gives the path it points
// to, so that saving creates that file. Nothing when a link may not be
// followed, or the path names a directory (it ends in "/").
std::optional<std::string> follow_links(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return std::nullopt;
    std::string done = path.front() == '/' ? "" : ".";  // holds no link
    std::deque<std::string> rest = components(path);
    for (int hops = 0; !rest.empty();) {
        const std::string name = rest.front();
        rest.pop_front();
        if (name == ".")
            continue;
        const std::string next = done + "/" + name;
        struct stat st;
        if (name == ".." || lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            done = next;  // a missing name is left for the open to report, or to create
            continue;
        }
        if (++hops > max_link_hops)
            return next;  // refused below: the kernel's loop error
        if (!may_follow(next, st.st_uid))
            return std::nullopt;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(next.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return std::nullopt;
        const std::string_view to(target.data(), static_cast<size_t>(n));
        if (to.front() == '/')
            done.clear();
        std::deque<std::string> more = components(to);
        rest.insert(rest.begin(), more.begin(), more.end());
    }
    return done.empty() ? "/" : done;
}

mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new file under a hidden temporary name in dir; none when dir refuses.
FileDescriptor temporary_in(const std::string& dir, std::string& name)
{
    name = dir + "/.tapestrium-XXXXXX";
    return FileDescriptor(mkostemp(name.data(), O_CLOEXEC));
}

// Mode, every byte (each write checked), on disk.
bool fill_file(int fd, mode_t mode, std::string_view bytes)
{
    if (fchmod(fd, mode) != 0)
        return false;
    {
        const IgnoreFileSizeSignal guard;
        if (write_all(fd, bytes) != 0)
            return false;
    }
    return sync_file(fd) == 0;
}

// The file's bytes from the start become bytes: written over the old ones,
// cut to length, on disk.
bool put(int fd, std::string_view bytes)
{
    const IgnoreFileSizeSignal guard;
    return lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, bytes) == 0
           && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && sync_file(fd) == 0;
}

// Read back, the file holds exactly bytes.
bool holds(int fd, std::string_view bytes)
{
    std::string back;
    return read_all(fd, back) && back == bytes;
}

// A temporary name takes the place of a name that did not exist; a file
// made there meanwhile is not replaced.
bool rename_new(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS) && rename(from.c_str(), to.c_str()) == 0;
}

WriteResult write_new(const std::string& target, std::string_view bytes)
{
    const std::string dir = directory_of(target);
    std::string temp;
    FileDescriptor fd = temporary_in(dir, temp);
    if (!fd)
        return WriteResult::cant_create;
    bool ok = fill_file(fd.get(), new_file_mode(), bytes);
    ok = fd.close() == 0 && ok;
    ok = ok && rename_new(temp, target);
    if (!ok) {
        unlink(temp.c_str());
        return WriteResult::cant_write;
    }
    sync_directory(dir);
    return WriteResult::written;
}

enum class Replaced { yes, failed, not_possible };

// A new file renamed over the old one, when it can be the old one's exact
// stand-in: made in its directory, with its owner, group and mode.
Replaced replace(const std::string& target, const struct stat& old, std::string_view bytes)
{
    const std::string dir = directory_of(target);
    std::string temp;
    FileDescriptor fd = temporary_in(dir, temp);
    if (!fd)
        return Replaced::not_possible;
    // Before the mode: a change of owner clears the set-id bits.
    if (fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
        fd.close();
        unlink(temp.c_str());
        return Replaced::not_possible;
    }
    bool ok = fill_file(fd.get(), old.st_mode & 07777, bytes);
    ok = fd.close() == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return Replaced::failed;
    }
    sync_directory(dir);
    return Replaced::yes;
}

// The same file (every name of it, its owner) gets the new bytes. A copy of
// the old bytes, read back before the file is touched, stays on disk until
// the file holds the new bytes or the old ones again; without a way to keep
// that copy the file is not touched.
WriteResult write_in_place(const std::string& target, int out, std::string_view bytes)
{
    const FileDescriptor in(open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    std::string old_bytes;
    if (!in || !read_all(in.get(), old_bytes))
        return WriteResult::cant_create;

    std::string copy_name;
    FileDescriptor copy = temporary_in(directory_of(target), copy_name);
    if (!copy)
        copy = temporary_in(temporary_directory(), copy_name);
    if (!copy)
        return WriteResult::cant_write;
    if (!fill_file(copy.get(), 0600, old_bytes) || !holds(copy.get(), old_bytes)) {
        unlink(copy_name.c_str());
        return WriteResult::cant_write;
    }

    if (put(out, bytes) && holds(in.get(), bytes)) {
        unlink(copy_name.c_str());
        return WriteResult::written;
    }
    if (put(out, old_bytes) && holds(in.get(), old_bytes))
        unlink(copy_name.c_str());
    return WriteResult::cant_write;
}

WriteResult write_target(const std::string& target, std::string_view bytes)
{
    struct stat old;
    if (lstat(target.c_str(), &old) != 0)
        return errno == ENOENT ? write_new(target, bytes) : WriteResult::cant_create;
    if (!S_ISREG(old.st_mode))
        return WriteResult::cant_create;
    // Replacing is allowed exactly when opening the file for writing is.
    const FileDescriptor out(open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!out || fstat(out.get(), &old) != 0 || !S_ISREG(old.st_mode))
        return WriteResult::cant_create;
    if (old.st_nlink == 1) {
        const Replaced replaced = replace(target, old, bytes);
        if (replaced != Replaced::not_possible)
            return replaced == Replaced::yes ? WriteResult::written : WriteResult::cant_write;
    }
    return write_in_place(target, out.get(), bytes);
}

}  // namespace

WriteResult write_file_safely(const std::string& path, std::string_view bytes)
{
    const std::optional<std::string> target = follow_links(path);
    if (!target)
        return WriteResult::cant_create;
    const WriteResult result = write_target(*target, bytes);
    if (result == WriteResult::written)
        last_written = path;
    return result;
}

const std::string& last_written_file() { return last_written; }

}  // namespace tap
