/*
 * Turns names into paths and decides, from the last path component alone, whether ".ans" is
 * appended.
 */
#include "ansifile/filename.h"

#include <sys/stat.h>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace tap {

std::string name_to_path(std::string_view name)
{
    if (is_utf8(name))
        return std::string(name);
    const std::string as_given(name);
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as an existing name too.
    if (lstat(as_given.c_str(), &st) == 0)
        return as_given;
    return cp437_to_utf8(name);
}

size_t extension_start(std::string_view name)
{
    const size_t slash = name.rfind('/');
    const size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t stem = name.find_first_not_of('.', base);
    if (stem == std::string_view::npos)
        return std::string_view::npos;  // empty, ".", ".." or only dots
    const size_t dot = name.rfind('.');
    // In "v1.2/x" the last dot, at 2, lies before the stem at 5, so there is no extension.
    return dot != std::string_view::npos && dot > stem ? dot : std::string_view::npos;
}

bool names_directory(std::string_view name)
{
    const size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return last.empty() || last == "." || last == "..";
}

std::string with_ans_extension(std::string_view name)
{
    std::string out(name);
    // A trailing dot counts as an extension, so "pic." stays as it is.
    if (!names_directory(name) && extension_start(name) == std::string_view::npos)
        out += ".ans";
    return out;
}

}  // namespace tap
