#include "saving/safewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/fileio.h"
#include "saving/savecopy.h"
#include "saving/savepath.h"

namespace tap {

namespace {

std::string kept;  // the copy the last write left behind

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

#ifdef TAP_TEST_HOOKS
// Test builds only: right after a file written in place is cut to its new
// length, TAPESTRIUM_TEST_KILL_AFTER_TRUNCATE kills the program (SIGKILL,
// which nothing can catch), as a crash or a power cut at that moment would,
// and TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE makes that write count as failed
// (the new bytes and the old ones put back alike). True: fail.
bool test_fault_after_truncate()
{
    if (std::getenv("TAPESTRIUM_TEST_KILL_AFTER_TRUNCATE") != nullptr)
        kill(getpid(), SIGKILL);
    return std::getenv("TAPESTRIUM_TEST_FAIL_AFTER_TRUNCATE") != nullptr;
}
#endif

// The file's bytes from the start become bytes: written over the old ones,
// cut to length, on disk.
bool put(int fd, std::string_view bytes)
{
    const IgnoreFileSizeSignal guard;
    if (lseek(fd, 0, SEEK_SET) != 0 || write_all(fd, bytes) != 0
        || ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return false;
#ifdef TAP_TEST_HOOKS
    if (test_fault_after_truncate())
        return false;
#endif
    return sync_file(fd) == 0;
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

// The copy of the old bytes goes once the file is whole again; one that
// cannot be removed is kept (its name told).
void drop_copy(const std::string& copy)
{
    if (unlink(copy.c_str()) != 0)
        kept = copy;
}

// The same file (every name of it, its owner) gets the new bytes. A copy of
// the old bytes under a name a user can find (savecopy.h), read back before
// the file is touched, stays on disk until the file holds the new bytes, read
// back, or the old ones again; without a way to keep that copy the file is
// not touched. When neither can be put back, the copy is kept and named.
WriteResult write_in_place(const std::string& target, int out, std::string_view bytes)
{
    const FileDescriptor in(open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    std::string old_bytes;
    struct stat st;
    if (!in || fstat(in.get(), &st) != 0 || !read_all(in.get(), old_bytes))
        return WriteResult::cant_create;

    const std::string copy = keep_copy(target, st.st_ino, old_bytes);
    if (copy.empty())
        return WriteResult::cant_write;
    if (put(out, bytes) && holds(in.get(), bytes)) {
        drop_copy(copy);
        return WriteResult::written;
    }
    if (put(out, old_bytes) && holds(in.get(), old_bytes)) {
        drop_copy(copy);
        return WriteResult::cant_write;
    }
    kept = copy;
    return WriteResult::cant_restore;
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
    kept.clear();
    const std::optional<std::string> target = follow_links(path);
    if (!target)
        return WriteResult::cant_create;
    return write_target(*target, bytes);
}

const std::string& kept_copy() { return kept; }

}  // namespace tap
