#pragma once
// File-system steps shared by the loaders, the save and the emergency save.
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <string_view>

#include "platform/bytesink.h"
#include "platform/writeall.h"

namespace tap {

// While alive, a write past the file-size limit fails with EFBIG instead of
// ending the program before the work is safe.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal();
    ~IgnoreFileSizeSignal();
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

private:
    struct sigaction saved {};
};

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now: 0, or the errno of close (an interrupted close counts as
    // done, as the descriptor is gone either way).
    int close();

private:
    int fd_;
};

// A regular file opened for reading, with its status at the open in st; none
// for anything else (a directory, a FIFO, a device), which counts as a file
// that cannot be opened. O_NONBLOCK keeps even the open of a FIFO from waiting.
FileDescriptor open_regular_file(const std::string& path, struct stat& st);

// Every byte of fd from offset 0, or false when a read fails.
bool read_all(int fd, std::string& bytes);

// Bytes of fd from offset on, as many as it gives up to n (fewer at its end
// or when a read fails).
std::string read_at(int fd, off_t offset, size_t n);

// Puts fd's bytes on disk: 0, or the errno. A file system that cannot sync
// (EINVAL) holds the bytes all the same and counts as synced.
int sync_file(int fd);

// Which step of making a new file failed.
enum class CreateStep { none, create, write };

// Makes path, which must not exist yet (a name taken by anything, a dangling
// link included, gives EEXIST), with mode 0600, every byte of bytes and both
// the file and its directory entry synced: 0, or the errno of the step that
// failed, failed telling which. A file that could not be filled is removed.
// Async-signal-safe when bytes is.
int create_exclusive(const char* path, const ByteSource& bytes, CreateStep& failed);
int create_exclusive(const std::string& path, std::string_view bytes, CreateStep& failed);

// A file of dir that has no name yet, mode 0600, holding every byte, synced;
// none where that cannot be made. Named only once it is whole, it never shows
// a part of the work: a save cut short (by SIGKILL, by a power cut) leaves
// nothing behind. Async-signal-safe when bytes is.
FileDescriptor unnamed_file(const char* dir, const ByteSource& bytes);
FileDescriptor unnamed_file(const std::string& dir, std::string_view bytes);

// Gives the unnamed file fd a name that does not exist yet: 0, or the errno
// (EEXIST: the name is taken, by anything, a dangling link included).
// Async-signal-safe.
int name_file(int fd, const char* path);
inline int name_file(int fd, const std::string& path) { return name_file(fd, path.c_str()); }

// The directory part of a path ("." for a bare name); the view points into
// path or at a constant. Async-signal-safe.
std::string_view directory_part(std::string_view path);
std::string directory_of(const std::string& path);

// The temporary directory: $TMPDIR when set and not empty, else /tmp.
std::string temporary_directory();

// Puts a new or renamed entry of dir on disk; a failure does not undo it.
// Async-signal-safe.
void sync_directory(const char* dir);
void sync_directory(const std::string& dir);

}  // namespace tap
