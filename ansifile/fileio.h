#pragma once
// File-system steps shared by the save and the emergency save.
#include <csignal>
#include <string>
#include <string_view>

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

// Every byte to fd: 0, or the errno of the write that failed.
int write_all(int fd, std::string_view bytes);

// The directory part of a path ("." for a bare name).
std::string directory_of(const std::string& path);

// Puts a new or renamed entry of dir on disk; a failure does not undo it.
void sync_directory(const std::string& dir);

}  // namespace tap
