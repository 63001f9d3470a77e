#include "platform/codeset.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <langinfo.h>

namespace tap {

namespace {

std::optional<bool> chosen;

// "UTF-8" or "utf8" in any case, as codesets and locale names write it.
bool names_utf8(std::string_view name)
{
    std::string lower;
    for (const char c : name)
        lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

bool locale_is_utf8()
{
    // Only asked, not kept: the rest of the program runs in the C locale,
    // where character classes and case are plain ASCII.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    std::optional<bool> utf8;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr && names_utf8(codeset);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    if (utf8)
        return *utf8;
    // A locale that is named but not installed: its name tells the codeset.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return names_utf8(value);
    }
    return false;
}

bool terminal_utf8()
{
    if (!chosen)
        chosen = locale_is_utf8();
    return *chosen;
}

void set_terminal_utf8(bool utf8) { chosen = utf8; }

}  // namespace tap
