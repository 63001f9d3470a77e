#include "saving/savepath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/fileio.h"

namespace tap {

namespace {

constexpr int max_link_hops = 40;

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

}  // namespace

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
    if (done.empty())
        return "/";
    return done.rfind("./", 0) == 0 ? done.substr(2) : done;
}

}  // namespace tap
