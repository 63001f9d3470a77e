#include "saving/savecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/fileio.h"
#include "saving/savepath.h"

namespace tap {

namespace {

constexpr const char* copy_suffix = ".tapestrium-copy";

// The suffix of the n-th copy name: ".tapestrium-copy", then ".1", ".2", ...
std::string suffix(int n) { return copy_suffix + (n > 0 ? "." + std::to_string(n) : std::string()); }

// name with tail after its last path component, which is cut short (by
// whole UTF-8 characters) where the two would be longer than a file name may
// be: the file of any name has a copy, found under the same name again.
std::string fitted(const std::string& name, const std::string& tail)
{
    const size_t slash = name.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t room = NAME_MAX - tail.size();
    size_t keep = name.size() - base;
    if (keep > room) {
        keep = room;
        while (keep > 0 && (static_cast<unsigned char>(name[base + keep]) & 0xC0) == 0x80)
            --keep;
    }
    return name.substr(0, base + keep) + tail;
}

std::string last_component(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Read back under its name, the file holds exactly bytes.
bool holds(const std::string& path, std::string_view bytes)
{
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    std::string back;
    return fd && read_all(fd.get(), back) && back == bytes;
}

// bytes under the first free name(n) of dir, never over a name that is
// taken: made whole as a file without a name first where the file system
// allows, else created under each name in turn. "" when dir refuses or every
// name is taken.
template <class Name>
std::string write_under_free_name(const std::string& dir, const Name& name, std::string_view bytes)
{
    const FileDescriptor unnamed = unnamed_file(dir, bytes);
    if (unnamed) {
        int error = EEXIST;
        for (int n = 0; n <= copy_name_tries && error == EEXIST; ++n) {
            error = name_file(unnamed.get(), name(n));
            if (error == 0) {
                sync_directory(dir);
                return name(n);
            }
        }
        if (error == EEXIST)
            return "";
    }
    for (int n = 0; n <= copy_name_tries; ++n) {
        CreateStep failed = CreateStep::none;
        const int error = create_exclusive(name(n), bytes, failed);
        if (error == 0)
            return name(n);
        if (error != EEXIST)
            return "";
    }
    return "";
}

// A copy in dir under name(n), checked under its name; "" when none.
template <class Name>
std::string checked_copy(const std::string& dir, const Name& name, std::string_view bytes)
{
    const std::string path = write_under_free_name(dir, name, bytes);
    if (path.empty() || holds(path, bytes))
        return path;
    unlink(path.c_str());
    return "";
}

}  // namespace

std::string copy_name(const std::string& file, int n) { return fitted(file, suffix(n)); }

std::string temporary_copy_name(const std::string& file, ino_t ino, int n)
{
    return temporary_directory() + "/" + fitted(last_component(file), "." + std::to_string(ino) + suffix(n));
}

std::string keep_copy(const std::string& file, ino_t ino, std::string_view bytes)
{
    const std::string beside = checked_copy(
        directory_of(file), [&](int n) { return copy_name(file, n); }, bytes);
    if (!beside.empty())
        return beside;
    return checked_copy(
        temporary_directory(), [&](int n) { return temporary_copy_name(file, ino, n); }, bytes);
}

std::string interrupted_save_copy(const std::string& path)
{
    const std::string file = follow_links(path).value_or(path);
    std::string newest;
    struct timespec newest_time {};
    // In the temporary directory anyone may make a file under such a name:
    // only the user's own counts there.
    const auto consider = [&](const std::string& copy, bool own_only) {
        struct stat st;
        if (lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (own_only && st.st_uid != geteuid()))
            return;
        const struct timespec t = st.st_mtim;
        if (newest.empty() || t.tv_sec > newest_time.tv_sec
            || (t.tv_sec == newest_time.tv_sec && t.tv_nsec > newest_time.tv_nsec)) {
            newest = copy;
            newest_time = t;
        }
    };
    for (int n = 0; n <= copy_name_tries; ++n)
        consider(copy_name(file, n), false);
    struct stat st;
    if (stat(file.c_str(), &st) == 0)
        for (int n = 0; n <= copy_name_tries; ++n)
            consider(temporary_copy_name(file, st.st_ino, n), true);
    return newest;
}

}  // namespace tap
