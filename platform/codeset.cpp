#include "platform/codeset.h"

#include <clocale>
#include <cstring>
#include <optional>
#include <string>

#include <langinfo.h>

namespace tap {

namespace {

std::optional<bool> chosen;

}  // namespace

bool locale_is_utf8()
{
    // Only asked, not kept: the rest of the program runs in the C locale,
    // where character classes and case are plain ASCII.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

bool terminal_utf8()
{
    if (!chosen)
        chosen = locale_is_utf8();
    return *chosen;
}

void set_terminal_utf8(bool utf8) { chosen = utf8; }

}  // namespace tap
