#pragma once
// The command line, read with getopt_long's conventions: --name=value and
// --name value, short options bundled (-ch), an unambiguous prefix of a long
// name, and -- to end the options.
#include <optional>
#include <string>

#include "terminal/palette.h"

namespace tap {

enum class ExportKind { png, utf8 };

struct Options {
    bool canvas = false;                   // -c, --canvas
    bool utf8 = false;                     // --utf8
    bool no_mouse = false;                 // --no-mouse
    bool help = false;                     // -h, --help
    bool version = false;                  // --version
    std::optional<ColorDepth> colors;      // --colors=16|256|rgb
    std::optional<ExportKind> export_as;   // --export=png|utf8
    std::optional<std::string> output;     // --output=OUT
    std::optional<int> width;              // --width=N: 1 to 255 columns, with --canvas or --export
    std::optional<std::string> file;       // the first FILE; any after it are ignored
    // What was wrong ("unknown option '--x'"), empty when nothing was. With
    // try_help the user is pointed to --help.
    std::string error;
    bool try_help = false;
};

// Reads the options in the order given. The first of --help, --version or
// a mistake ends the reading: what came before it stands, nothing after it
// is read (so --help before a bad option still shows the help).
Options parse_options(int argc, char** argv);

}  // namespace tap
