// The process entry: the command line, the terminal, then the program.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/emergency.h"
#include "saving/writer.h"
#include "app/startup.h"
#include "platform/codeset.h"
#include "platform/host.h"
#include "platform/printable.h"
#include "terminal/terminal.h"

namespace {

void usage(std::FILE* to)
{
    std::fputs("Usage: tapestrium [OPTION]... [FILE]\n"
               "Edit an ANSI screen file (.ans) in the terminal. Without FILE, the name is\n"
               "asked for; a name with no dot in it gets .ans.\n"
               "\n"
               "  -c, --canvas   canvas mode: the whole artwork, up to 9999 rows, with its\n"
               "                 SAUCE record and iCE colours, instead of one 80x22 screen\n"
               "      --colors=16|256|rgb\n"
               "                 show colours as the terminal's own 16, the nearest of the\n"
               "                 256-colour palette, or the exact VGA colours in RGB (default:\n"
               "                 the most that TERM and COLORTERM say the terminal shows)\n"
               "      --utf8     send UTF-8 even when the locale is not UTF-8 (without it, such\n"
               "                 a locale gets ASCII and line-drawing stand-ins)\n"
               "  -h, --help     show this help and exit\n"
               "      --version  show the version and exit\n"
               "  --             end of options: the next argument is the file name\n"
               "\n"
               "In the editor F1 shows every key; End or ^W asks for the output name and\n"
               "saves. Exit status: 0 when the editor ends normally (saved or not), 1 after\n"
               "an emergency save or when memory runs out, 2 for a bad option or terminal.\n"
               "The manual page (man tapestrium) describes the keys, saving, canvas mode,\n"
               "the emergency save and the environment.\n",
               to);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* name = nullptr;
    bool options = true;
    bool canvas = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            usage(stdout);
            return 0;
        } else if (options && arg == "--utf8") {
            tap::set_terminal_utf8(true);
        } else if (options && (arg == "-c" || arg == "--canvas")) {
            canvas = true;
        } else if (options && arg.starts_with("--colors=")) {
            const std::string_view which = arg.substr(9);
            if (which == "16")
                tap::term::force_colors(tap::ColorDepth::colors16);
            else if (which == "256")
                tap::term::force_colors(tap::ColorDepth::colors256);
            else if (which == "rgb")
                tap::term::force_colors(tap::ColorDepth::rgb);
            else {
                std::fprintf(stderr, "tapestrium: --colors takes 16, 256 or rgb, not '%s'\n",
                             tap::printable_name(which).c_str());
                return 2;
            }
        } else if (options && arg == "--version") {
            std::puts("tapestrium " TAP_VERSION);
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "tapestrium: unknown option '%s'\n", tap::printable_name(arg).c_str());
            std::fputs("Try 'tapestrium --help'.\n", stderr);
            return 2;
        } else if (name == nullptr) {
            name = argv[i];  // later arguments are ignored, as one name is all there is
        }
    }

    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("tapestrium: standard input and output must be a terminal\n", stderr);
        return 2;
    }
    std::string error;
    tap::Host* terminal = tap::term::start(error);
    if (terminal == nullptr) {
        std::fprintf(stderr, "tapestrium: %s\n", tap::printable_name(error).c_str());
        return 2;
    }
    tap::set_host(terminal);
    tap::term::on_emergency([](int signo) { tap::emergency_exit(signo, tap::term::restore); });

    std::string program = argv[0] ? argv[0] : "tapestrium";
    std::vector<char*> args = {program.data()};
    if (name != nullptr)
        args.push_back(const_cast<char*>(name));
    args.push_back(nullptr);
    const int argn = static_cast<int>(args.size()) - 1;
    const int status = canvas ? tap::canvas_startup(argn, args.data()) : tap::startup(argn, args.data());
    tap::term::serve_emergency();  // a stop during the last save: it finished, now the stop

    tap::set_host(nullptr);
    tap::term::restore();
    // What became of the work, on the user's own screen.
    std::puts(tap::closing_line(tap::saveoutcome).c_str());
    return status;
}
