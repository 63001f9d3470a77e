#include "app/emergency.h"

#include <csignal>
#include <cstdio>

#include "saving/emergency.h"
#include "saving/safewrite.h"
#include "ansifile/workspace.h"
#include "app/canvassave.h"
#include "platform/printable.h"

namespace tap {

namespace {
const Canvas* edited_canvas = nullptr;

// The work as it would be saved: the canvas in canvas mode, else the workspace.
EmergencySave emergency_save_work()
{
    if (edited_canvas != nullptr) {
        if (canvas_empty(*edited_canvas))
            return {false, "", "the canvas is empty"};
        return emergency_save_image(infname, canvas_image(*edited_canvas));
    }
    return emergency_save();
}
}  // namespace

void emergency_canvas(const Canvas* c) { edited_canvas = c; }

std::string signal_name(int signo)
{
    switch (signo) {
    case SIGHUP: return "SIGHUP";
    case SIGTERM: return "SIGTERM";
    case SIGQUIT: return "SIGQUIT";
    case SIGINT: return "SIGINT";
    default: return "signal " + std::to_string(signo);
    }
}

void emergency_exit(int signo, const std::function<void()>& restore_terminal)
{
    // A stop that came during the save at the end of editing let it finish:
    // the work is in that file, and a second copy would only confuse.
    const std::string& saved = last_written_file();
    const EmergencySave result = saved.empty() ? emergency_save_work() : EmergencySave{true, saved, ""};
    if (restore_terminal)
        restore_terminal();
    const std::string received = "Received " + signal_name(signo);
    if (result.saved)
        std::fprintf(stderr, "%s; workspace saved to %s\n", received.c_str(), printable_name(result.name).c_str());
    else
        std::fprintf(stderr, "%s; workspace not saved: %s\n", received.c_str(),
                     printable_name(result.reason).c_str());
    std::fflush(stderr);
}

}  // namespace tap
