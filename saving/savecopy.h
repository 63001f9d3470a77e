#pragma once
// The copy of a file's old bytes that a save written in place keeps until the
// new bytes are verified: under a name a user can find, derived from the
// file's, so that a save cut short (SIGKILL, a power cut) leaves the old
// picture where the next start-up points to it.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace tap {

// How many numbered names are tried after the plain one.
inline constexpr int copy_name_tries = 99;

// The n-th name for the copy of file (n = 0 is the first), beside it:
// "pic.ans.tapestrium-copy", then the same with ".1", ".2", ... added. Where
// that would be longer than a file name may be (NAME_MAX), the file's last
// path component is cut short before the suffix.
std::string copy_name(const std::string& file, int n);

// The n-th name for the copy of file in the temporary directory ($TMPDIR or
// /tmp), where it goes when the file's own directory refuses it: the file's
// last path component and its inode number, "pic.ans.1234.tapestrium-copy",
// then ".1", ".2", ... added; cut short as copy_name is.
std::string temporary_copy_name(const std::string& file, ino_t ino, int n);

// Writes bytes under the first free copy name of file (inode ino), never
// over a name that is taken (an older copy stays as it is): beside the file,
// else in the temporary directory. The copy is whole before it has its name,
// mode 0600, synced with its directory entry, and read back under its name.
// Returns its path, or "" when no copy could be made (nothing is left).
std::string keep_copy(const std::string& file, ino_t ino, std::string_view bytes);

// The copy an interrupted save left for the file at path (its links
// followed as a save follows them), the newest when there are several; ""
// when there is none.
std::string interrupted_save_copy(const std::string& path);

}  // namespace tap
