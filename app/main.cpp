// The process entry: the command line, the terminal, then the program.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/crashcue.h"
#include "app/emergency.h"
#include "app/export.h"
#include "app/options.h"
#include "saving/writer.h"
#include "app/startup.h"
#include "platform/codeset.h"
#include "platform/host.h"
#include "platform/printable.h"
#include "terminal/terminal.h"

namespace {

// The text goes to the stream the caller names; main passes stdout, since help that was asked for
// is ordinary output and can be piped. It goes through fputs, not a printf call, so a percent sign
// added to the text prints as it stands.
void usage(std::FILE* to)
{
    std::fputs("Usage: tapestrium [OPTION]... [FILE]\n"
               "       tapestrium --export=png|utf8 [OPTION]... FILE\n"
               "Edit an ANSI screen file (.ans) in the terminal. Without FILE, the name is\n"
               "asked for; a name whose last part has no extension gets .ans. With --export,\n"
               "FILE's picture is written instead, loaded as canvas mode loads it; no\n"
               "terminal is needed.\n"
               "\n"
               "  -c, --canvas   canvas mode: the whole artwork, up to 9999 rows, with its\n"
               "                 SAUCE record and iCE colours, instead of one 80x22 screen\n"
               "      --colors=16|256|rgb\n"
               "                 show colours as the terminal's own 16, the nearest of the\n"
               "                 256-colour palette, or the exact VGA colours in RGB (default:\n"
               "                 the most that TERM and COLORTERM say the terminal shows);\n"
               "                 with --export=utf8, the colours written (default: 256)\n"
               "      --export=png|utf8\n"
               "                 write FILE's picture and exit: a PNG as ANSI art viewers draw\n"
               "                 it (8x16 VGA font, iCE colours as its SAUCE record says), or\n"
               "                 UTF-8 text in colour that shows it in a terminal (cat it)\n"
               "      --output=OUT\n"
               "                 where --export writes (default: FILE with .png in place of\n"
               "                 its extension for png, standard output for utf8)\n"
               "      --width=N  with --canvas or --export, the canvas's width, 1 to 255\n"
               "                 columns, for a new FILE or one whose SAUCE record gives none\n"
               "                 (default: 80; a record's width always wins)\n"
               "      --utf8     send UTF-8 even when the locale is not UTF-8 (without it, such\n"
               "                 a locale gets ASCII and line-drawing stand-ins)\n"
               "      --no-mouse leave the mouse to the terminal in canvas mode (without it,\n"
               "                 where the terminal reports the mouse, a click places the\n"
               "                 cursor, a drag draws, a right drag marks a block and the\n"
               "                 wheel scrolls)\n"
               "  -h, --help     show this help and exit\n"
               "      --version  show the version and exit\n"
               "  --             end of options: the next argument is the file name\n"
               "\n"
               "A value follows its option after = or as the next argument (--colors 16);\n"
               "short options may be bundled (-ch), a long one shortened while it stays\n"
               "unambiguous (--can). Only the first FILE is used.\n"
               "\n"
               "In the editor F1 shows every key; End or ^W asks for the output name and\n"
               "saves (Esc there goes back to editing; a blank name leaves without saving,\n"
               "after a question when the work was changed). Exit status: 0 when the editor\n"
               "ends normally (saved or not) or an export is written, 1 after an emergency\n"
               "save, when memory runs out or when an export fails, 2 for a bad option or\n"
               "terminal; a crash or another deadly signal ends it by that signal, once the\n"
               "work is saved.\n"
               "The manual page (man tapestrium) describes the keys, saving, canvas mode,\n"
               "the exports, the emergency save and the environment.\n",
               to);
}

}  // namespace

// The order matters here. Whatever can finish without a terminal comes first, then the settings
// the options force, then the terminal itself, then the handlers that need it, and last the
// editor. Each early return therefore happens before term::start, so none of them has a terminal
// to restore.
int main(int argc, char** argv)
{
    // Parsing stops at the first help, version or mistake, so at most one of the three tests below
    // can succeed and their order doesn't matter: "--help --bogus" shows the help, "--bogus
    // --help" ends with status 2.
    const tap::Options o = tap::parse_options(argc, argv);
    if (o.help) {
        usage(stdout);
        return 0;
    }
    if (o.version) {
        std::puts("tapestrium " TAP_VERSION);
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "tapestrium: %s\n", o.error.c_str());
        // A bad value such as --colors=17 gets only the line above, which already lists what is
        // accepted; an unknown, ambiguous or misplaced option gets this hint too.
        if (o.try_help)
            std::fputs("Try 'tapestrium --help'.\n", stderr);
        return 2;
    }
    // Handled ahead of the isatty test, so an export also works in a pipe or a script.
    if (o.export_as) {
        // The parser accepts --export without a FILE, so the lack of one has to be caught here,
        // before o goes on to export_picture.
        if (!o.file) {
            std::fputs("tapestrium: --export needs a FILE to export\nTry 'tapestrium --help'.\n", stderr);
            return 2;
        }
        // Without this handler a failed allocation would leave main as an exception and end in
        // std::terminate instead of a message and status 1.
        try {
            return tap::export_picture(o);
        } catch (const std::bad_alloc&) {
            std::fputs("tapestrium: out of memory\n", stderr);
            return 1;
        }
    }
    // Each of these three calls is made only when its option was given, and before term::start;
    // otherwise the default choice stands.
    if (o.utf8)
        tap::set_terminal_utf8(true);
    if (o.colors)
        tap::term::force_colors(*o.colors);
    if (o.no_mouse)
        tap::term::forbid_mouse();

    // Both are tested, because keys come from one and the picture goes to the other: "tapestrium
    // x.ans | less" stops here with status 2. Standard error isn't tested and may be redirected.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("tapestrium: standard input and output must be a terminal\n", stderr);
        return 2;
    }
    std::string error;
    tap::Host* terminal = tap::term::start(error);
    if (terminal == nullptr) {
        // The reason is made printable here, whereas o.error above is printed directly because the
        // parser already did that to the arguments it quotes.
        std::fprintf(stderr, "tapestrium: %s\n", tap::printable_name(error).c_str());
        return 2;
    }
    // The host and both handlers are installed only once start has succeeded. term::restore is
    // handed to emergency_exit as its way to give the terminal back.
    tap::set_host(tap::crash_on_cue(terminal));
    tap::term::on_emergency([](int signo) { tap::emergency_exit(signo, tap::term::restore); });
    tap::term::on_crash(tap::last_words_on_cue(tap::crash_exit));

    // argv[0] can be null when a process is started with an empty argument list. This string and
    // name own the characters args points to, so they must outlive the start-up call and not be
    // changed in length before it.
    std::string program = argv[0] ? argv[0] : "tapestrium";
    std::vector<char*> args = {program.data()};
    std::string name = o.file.value_or("");
    // The test is on o.file, not on name being empty, so an empty FILE argument still counts as
    // one that was given.
    if (o.file)
        args.push_back(name.data());
    args.push_back(nullptr);
    // The closing null isn't counted, as in main's own argc: with a FILE args holds three entries
    // and argn is 2, without one argn is 1.
    const int argn = static_cast<int>(args.size()) - 1;
    const tap::SaveOutcome saved = o.canvas ? tap::canvas_startup(argn, args.data(), o.width.value_or(tap::page_cols))
                                            : tap::startup(argn, args.data());
    tap::term::serve_emergency();  // a stop during the last save: it finished, now the stop

    // The host is withdrawn before the terminal is restored, so nothing run after this line can
    // still find it through set_host's setting.
    tap::set_host(nullptr);
    tap::term::restore();
    // What became of the work, on the user's own screen.
    std::puts(tap::closing_line(saved).c_str());
    // The outcome of the save shapes only the closing line; the status is 0 either way.
    return 0;
}
