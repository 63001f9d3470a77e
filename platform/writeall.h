#pragma once
// Writing every byte to a file descriptor.
#include <string_view>

namespace tap {

// Every byte to fd, retrying interrupted and partial writes: 0, or the errno
// of the write that failed (EIO when a write took nothing).
int write_all(int fd, std::string_view bytes);

}  // namespace tap
