/*
 * Makes new files that are synced before they count as done, and reads existing regular files at
 * explicit offsets. Both ways of making a file go through fill, which passes the source's pieces
 * to write_all, keeps the first errno and then syncs. create_exclusive names the file at the open
 * and unlinks it on failure, while unnamed_file leaves naming to a later name_file on the still
 * open descriptor. name_file does not sync the directory; that takes a separate sync_directory.
 */
#include "platform/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "platform/fixedtext.h"

namespace tap {

namespace {

#ifdef TAP_TEST_HOOKS
// Test builds only: the signal numbers listed (separated by commas) in
// TAPESTRIUM_TEST_SIGNALS_AT_SYNC arrive at the first file sync of the run,
// as if sent from outside at that very moment.
void test_signals_at_sync()
{
    static bool done = false;
    if (done)
        return;
    // Set before any signal goes out: a handler that runs inside kill and syncs a file itself must
    // not send the list again.
    done = true;
    const char* list = std::getenv("TAPESTRIUM_TEST_SIGNALS_AT_SYNC");
    while (list != nullptr && *list != '\0') {
        char* end = nullptr;
        const long signo = std::strtol(list, &end, 10);
        // No number could be read, so end has not moved and the loop would never finish. With
        // "10,12", end stops at the comma and the next round starts at "12".
        if (end == list)
            break;
        kill(getpid(), static_cast<int>(signo));
        list = *end == ',' ? end + 1 : end;
    }
}
#endif

}  // namespace

IgnoreFileSizeSignal::IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The disposition belongs to the whole process, so nested guards must end in reverse order for
    // the first one saved to come back.
    sigaction(SIGXFSZ, &ignore, &saved);
}

IgnoreFileSizeSignal::~IgnoreFileSizeSignal() { sigaction(SIGXFSZ, &saved, nullptr); }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Moving an object onto itself would otherwise close the descriptor it is meant to keep.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int FileDescriptor::close()
{
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    // Forgotten even when close fails: the number may soon belong to another file, and the
    // destructor calls close again.
    fd_ = -1;
    return result != 0 && errno != EINTR ? errno : 0;
}

FileDescriptor open_regular_file(const std::string& path, struct stat& st)
{
    // Checked before the open, since opening a device can itself have effects, and again on the
    // descriptor, since the path may lead elsewhere by then.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileDescriptor();
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd && (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)))
        fd.close();
    return fd;
}

bool read_all(int fd, std::string& bytes)
{
    bytes.clear();
    std::array<char, 65536> chunk;
    for (off_t at = 0;;) {
        // pread leaves the descriptor's own offset alone. A short read is not the end; only 0 is.
        // On failure, bytes keeps what came before it.
        const ssize_t n = pread(fd, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(chunk.data(), static_cast<size_t>(n));
        at += n;
    }
}

std::string read_at(int fd, off_t offset, size_t n)
{
    std::string out(n, '\0');
    size_t got = 0;
    while (got < n) {
        const ssize_t r = pread(fd, out.data() + got, n - got, offset + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<size_t>(r);
    }
    // With n 8 at offset 10 of a 14-byte file, the first read gives 4, the next 0, and the string
    // shrinks to 4.
    out.resize(got);
    return out;
}

int sync_file(int fd)
{
#ifdef TAP_TEST_HOOKS
    test_signals_at_sync();
#endif
    if (fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

namespace {

// Each piece of an image to a file, until a write fails.
struct FileOut {
    int fd;
    int error = 0;

    static void take(void* to, const char* bytes, size_t n)
    {
        auto& out = *static_cast<FileOut*>(to);
        // After an error the source still runs to its end, but its later pieces are dropped.
        if (out.error == 0)
            out.error = write_all(out.fd, std::string_view(bytes, n));
    }
};

// Mode 0600 (the umask may have taken bits away; the owner must be able to
// read it back), every byte, synced: 0, or the errno of the step that failed.
int fill(int fd, const ByteSource& bytes)
{
    FileOut file{fd};
    {
        const IgnoreFileSizeSignal guard;
        if (fchmod(fd, 0600) != 0)
            file.error = errno;
        if (file.error == 0) {
            ByteSink out(FileOut::take, &file);
            bytes(out);
        }
    }
    if (file.error == 0)
        file.error = sync_file(fd);
    return file.error;
}

}  // namespace

int create_exclusive(const char* path, const ByteSource& bytes, CreateStep& failed)
{
    FileDescriptor fd(open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd) {
        failed = CreateStep::create;
        return errno;
    }
    int error = fill(fd.get(), bytes);
    const int closed = fd.close();
    // close can be the first to report a failed write, but an earlier error takes precedence.
    if (error == 0)
        error = closed;
    if (error != 0) {
        // Reached only once O_EXCL has shown that this call made the file, so a file that was
        // there before is never removed.
        unlink(path);
        failed = CreateStep::write;
        return error;
    }
    FixedText<4096> dir;
    dir.append(directory_part(path));
    // A cut name could denote a different directory, so it is not synced; the file still counts as
    // made.
    if (!dir.cut())
        sync_directory(dir.c_str());
    failed = CreateStep::none;
    return 0;
}

int create_exclusive(const std::string& path, std::string_view bytes, CreateStep& failed)
{
    return create_exclusive(path.c_str(), bytes_source(&bytes), failed);
}

FileDescriptor unnamed_file(const char* dir, const ByteSource& bytes)
{
    FileDescriptor fd(open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (fd && fill(fd.get(), bytes) != 0)
        fd.close();
    return fd;
}

FileDescriptor unnamed_file(const std::string& dir, std::string_view bytes)
{
    return unnamed_file(dir.c_str(), bytes_source(&bytes));
}

int name_file(int fd, const char* path)
{
    FixedText<32> self;
    self.append("/proc/self/fd/");
    self.append_number(static_cast<unsigned long>(fd));
    // Descriptor 7 gives "/proc/self/fd/7", a symbolic link; AT_SYMLINK_FOLLOW makes linkat link
    // the open file behind it, not the link itself. This needs /proc mounted.
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

std::string_view directory_part(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    // "save/a" gives "save"; for "/a" the part before the slash is empty, so the root is returned
    // by name.
    return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

std::string directory_of(const std::string& path) { return std::string(directory_part(path)); }

std::string temporary_directory()
{
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

void sync_directory(const char* dir)
{
    const FileDescriptor fd(open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        fsync(fd.get());
}

void sync_directory(const std::string& dir) { sync_directory(dir.c_str()); }

}  // namespace tap
