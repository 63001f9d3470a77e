#pragma once
// The file a save writes: the path with its symbolic links followed, as far
// as it is safe to follow them.
#include <optional>
#include <string>

namespace tap {

// The path with every symbolic link in it followed, in the directories on
// the way as well as at the end; a dangling link gives the path it points
// to, so that saving creates that file. A relative path stays relative
// ("pic.ans", "../art/pic.ans"). In a directory that is sticky and writable
// by all (as /tmp), only a link of the user's own or of the directory's
// owner is followed. Nothing when a link may not be followed, or the path
// names a directory (it ends in "/").
std::optional<std::string> follow_links(const std::string& path);

}  // namespace tap
