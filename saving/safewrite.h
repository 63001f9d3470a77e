#pragma once
// Replacing a file without ever losing it, and only where the user may write
// it: the bytes go to a new file in the same directory, which takes the old
// one's place only once it is complete and on disk; where a new file cannot
// stand in for the old one, the old one is written in place, with a checked
// copy of it kept until the new bytes are safely there.
#include <string>
#include <string_view>

namespace tap {

enum class WriteResult {
    written,
    cant_create,  // nothing was touched: no such directory, no right to write, not a regular file
    cant_write,   // writing or replacing failed; the old file is as it was
    cant_restore, // writing in place failed, and so did putting the old bytes
                  // back: the file may be incomplete; kept_copy() holds them
};

// Writes bytes as the file at path.
// - A new file is made whole under a temporary name in its directory, then
//   named; it gets 0666 less the umask.
// - An existing file is replaced only when opening it for writing is allowed
//   (the kernel decides, so root keeps root's rights); else cant_create and
//   nothing changes. It keeps its permission bits, owner and group.
// - A file with one name is replaced by a new file renamed over it. A file
//   with more than one name (hard links), or whose owner or group a new file
//   could not take, or in a directory that refuses a new file, is written in
//   place, so every name and its owner stay: first a copy of the old bytes is
//   written under a name a user can find (savecopy.h: "pic.ans.tapestrium-copy"
//   beside it, or in the temporary directory, $TMPDIR or /tmp, when its
//   directory refuses; never over an older copy) and read back; the old bytes
//   are put back from it if writing fails; it is removed once the file holds
//   either the new bytes or the old ones again, read back, and kept (see
//   kept_copy) when it holds neither.
// - A symbolic link, at the end of the path or on the way, is followed (the
//   file it points to is written and the link stays), except in a directory
//   that is sticky and writable by all (as /tmp), where only a link of the
//   user's own or of the directory's owner is followed; another gives
//   cant_create. So does a path that ends in "/".
// - A target that exists but is not a regular file gives cant_create.
WriteResult write_file_safely(const std::string& path, std::string_view bytes);

// The copy of the old bytes that the last write_file_safely left behind, or
// "" when it left none: after cant_restore the only whole copy of the old
// file; after written or cant_write one that could not be removed.
const std::string& kept_copy();

}  // namespace tap
