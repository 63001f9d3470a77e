/*
 * Loads the terminfo entry named by TERM just long enough to check for cursor placement, then
 * releases it. String lookups read the entry that is current, so one must be loaded first.
 */
#include "platform/terminal_type.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace tap::term {

bool usable_terminal_type(std::string& error)
{
    const char* name = std::getenv("TERM");
    const std::string shown = name ? name : "";
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        error = shown.empty() ? "TERM is not set" : "unknown terminal type '" + shown + "'";
        return false;
    }
    // Asked before del_curterm, which frees the entry that the lookup reads.
    const bool addressable = !capability("cup").empty();
    del_curterm(cur_term);
    if (!addressable) {
        error = "the terminal type '" + shown + "' cannot place the cursor";
        return false;
    }
    return true;
}

std::string capability(const char* name)
{
    const char* s = tigetstr(name);
    // tigetstr answers -1 for a name that is no string capability, null for one the terminal
    // lacks.
    if (s == nullptr || s == reinterpret_cast<const char*>(-1))
        return {};
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            // A "$<" with no closing ">" is kept as ordinary text.
            if (const char* end = std::strchr(p, '>')) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

}  // namespace tap::term
