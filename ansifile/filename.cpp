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
    if (lstat(as_given.c_str(), &st) == 0)
        return as_given;
    return cp437_to_utf8(name);
}

}  // namespace tap
