#pragma once
// Replacing a file without ever losing it: the bytes go to a new file in the
// same directory, which takes the old one's place only once it is complete
// and on disk.
#include <string>
#include <string_view>

namespace tap {

enum class WriteResult {
    written,
    cant_create,  // nothing was created: no such directory, no access, not a regular file
    cant_write,   // creating worked, writing or replacing did not
};

// Writes bytes as the file at path. A temporary file in the target's
// directory gets every byte (each write checked), is synced and closed, and
// is then renamed over the target. The target keeps its permission bits (and
// owner, where allowed); a new file gets 0666 less the umask. A symbolic link
// is followed: the file it points to is replaced and the link stays. A target
// that exists but is not a regular file is refused. On any failure the
// temporary file is removed and the old file is left as it was.
WriteResult write_file_safely(const std::string& path, std::string_view bytes);

}  // namespace tap
