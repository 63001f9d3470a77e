#include "app/emergency.h"

#include <cstdio>
#include <string>

#include "ansifile/emergency.h"
#include "platform/printable.h"

namespace tap {

// One message for every kind of ending: the user needs to know where the
// work is, not which signal it was.
void emergency_exit(int signo, const std::function<void()>& restore_terminal)
{
    (void)signo;
    const EmergencySave result = emergency_save();
    if (restore_terminal)
        restore_terminal();
    if (result.saved)
        std::fprintf(stderr, "Received SIGHUP or SIGTERM; workspace saved to %s\n",
                     printable_name(result.name).c_str());
    else
        std::fprintf(stderr, "Received SIGHUP or SIGTERM; workspace not saved: %s\n",
                     printable_name(result.reason).c_str());
    std::fflush(stderr);
}

}  // namespace tap
