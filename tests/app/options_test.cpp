// The command line as getopt_long reads it: values after = or as the next
// argument, bundled short options, prefixes, --, and the first FILE only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace tap {
namespace {

Options parse(std::vector<std::string> args)
{
    // Entry 0 is the program name, which getopt_long skips. The cast only meets the char* type;
    // the literal itself must not be written to.
    std::vector<char*> argv{const_cast<char*>("tapestrium")};
    // The loop takes references because argv has to point into the strings of args, which live
    // until the call returns. Pointers into loop copies would dangle.
    for (std::string& a : args)
        argv.push_back(a.data());
    // The closing null follows the argv convention and is not counted: {"-c", "pic"} makes four
    // entries and an argc of 3.
    argv.push_back(nullptr);
    return parse_options(static_cast<int>(argv.size()) - 1, argv.data());
}

// The options read, as one line: "canvas utf8 colors=256 export=png output=o file=f".
std::string summary(const Options& o)
{
    // The words come out in the fixed order of the checks below, not in command-line order, so
    // "--can --ver" reads "version canvas".
    std::string s;
    const auto add = [&](const std::string& word) { s += (s.empty() ? "" : " ") + word; };
    if (o.help) add("help");
    if (o.version) add("version");
    if (o.canvas) add("canvas");
    if (o.utf8) add("utf8");
    // Any depth other than colors16 and colors256 prints as rgb, so a depth added to the enum
    // needs its own branch here.
    if (o.colors)
        add(std::string("colors=") + (*o.colors == ColorDepth::colors16 ? "16" : *o.colors == ColorDepth::colors256 ? "256" : "rgb"));
    if (o.export_as) add(std::string("export=") + (*o.export_as == ExportKind::png ? "png" : "utf8"));
    if (o.output) add("output=" + *o.output);
    if (o.width) add("width=" + std::to_string(*o.width));
    if (o.file) add("file=" + *o.file);
    // The error comes last, after whatever was read before it. The suffix shows whether try_help
    // was set: '--bogus' has it, while a bad value such as '--colors=9' does not.
    if (!o.error.empty()) add("error: " + o.error + (o.try_help ? " (try --help)" : ""));
    return s;
}

// One command line, without the program name, and the exact summary it must give; an empty read
// means that no option, file or error was set.
struct Case {
    std::vector<std::string> args;
    std::string read;
};

TEST(Options, AsGetoptLongReadsThem)
{
    // The rows compare whole summaries, so an option set by accident fails a row just as a missing
    // one does. In "--wid 132 --canvas" the width precedes the option it needs and is still
    // accepted.
    const Case cases[] = {
        {{}, ""},
        {{"pic.ans"}, "file=pic.ans"},
        {{"-c", "pic"}, "canvas file=pic"},
        {{"--canvas", "pic"}, "canvas file=pic"},
        {{"pic", "-c"}, "canvas file=pic"},  // options after the name count too
        {{"--colors=16"}, "colors=16"},
        {{"--colors", "16"}, "colors=16"},
        {{"--colors", "rgb", "pic"}, "colors=rgb file=pic"},
        {{"--colors=256", "--colors=rgb"}, "colors=rgb"},  // the last one wins
        {{"--utf8"}, "utf8"},
        {{"--export=png", "pic.ans"}, "export=png file=pic.ans"},
        {{"--export", "utf8", "--output", "out.txt", "pic"}, "export=utf8 output=out.txt file=pic"},
        {{"--output=o.png", "--export=png", "pic"}, "export=png output=o.png file=pic"},
        {{"a", "b", "c"}, "file=a"},  // only the first name
        {{"--", "-c"}, "file=-c"},    // -- ends the options
        {{"-c", "--", "--help", "x"}, "canvas file=--help"},
        {{"first", "--", "-c"}, "file=first"},
        {{"-"}, "file=-"},  // a lone dash is a name
        {{"--can", "--ver"}, "version canvas"},  // unambiguous prefixes
        {{"--exp=png", "--out=x.png", "f"}, "export=png output=x.png file=f"},
        {{"--export=png", "--width=160", "pic"}, "export=png width=160 file=pic"},
        {{"--wid", "132", "--canvas"}, "canvas width=132"},
        {{"--width", "1", "--export=utf8"}, "export=utf8 width=1"},
        {{"--export=png", "--width=255", "--width=40"}, "export=png width=40"},
        {{"--wid=132", "--export=png"}, "export=png width=132"},
        {{"-c", "--width=160", "pic"}, "canvas width=160 file=pic"},  // a new or SAUCE-less file's width
    };
    for (const Case& c : cases) {
        std::string line;
        // The arguments are joined only to label a failure, since the summary alone would not tell
        // which row broke.
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(summary(parse(c.args)), c.read) << line;
    }
}

// The first of --help, --version or a mistake ends the reading.
TEST(Options, HelpVersionAndMistakesStopTheReading)
{
    // What was read before the stop stays in the result, and what follows is dropped: "-ch" gives
    // both canvas and help, "-hc" only help. The checks on what goes together come after the whole
    // line, so "--output=o f" still reports its file before the error. A missing value takes the
    // next argument even if it looks like an option, as "--colors --utf8" shows.
    const Case cases[] = {
        {{"-h"}, "help"},
        {{"--help", "--bogus"}, "help"},
        {{"-ch"}, "help canvas"},  // bundled: -c, then -h
        {{"-hc"}, "help"},
        {{"--version", "-h"}, "version"},
        {{"--bogus", "--help"}, "error: unknown option '--bogus' (try --help)"},
        {{"--bogus=3"}, "error: unknown option '--bogus=3' (try --help)"},
        {{"-x"}, "error: unknown option '-x' (try --help)"},
        {{"-cx"}, "canvas error: unknown option '-x' (try --help)"},
        {{"-xc"}, "error: unknown option '-x' (try --help)"},
        {{"--help=3"}, "error: unknown option '--help=3' (try --help)"},
        {{"--canvas=yes"}, "error: unknown option '--canvas=yes' (try --help)"},
        {{"---x"}, "error: unknown option '---x' (try --help)"},
        {{"--c"}, "error: option '--c' is ambiguous (try --help)"},
        {{"--colors"}, "error: option '--colors' needs a value (try --help)"},
        {{"--colors=9"}, "error: --colors takes 16, 256 or rgb, not '9'"},
        {{"--colors", "--utf8"}, "error: --colors takes 16, 256 or rgb, not '--utf8'"},
        {{"--colors="}, "error: --colors takes 16, 256 or rgb, not ''"},
        {{"--export=gif", "f"}, "error: --export takes png or utf8, not 'gif'"},
        {{"--output=o", "f"}, "output=o file=f error: --output goes with --export (try --help)"},
        {{"--width=0", "-c"}, "error: --width takes a number of columns from 1 to 255, not '0'"},
        {{"-c", "--width=256"}, "canvas error: --width takes a number of columns from 1 to 255, not '256'"},
        {{"-c", "--width=8O"}, "canvas error: --width takes a number of columns from 1 to 255, not '8O'"},
        {{"-c", "--width=+80"}, "canvas error: --width takes a number of columns from 1 to 255, not '+80'"},
        {{"-c", "--width="}, "canvas error: --width takes a number of columns from 1 to 255, not ''"},
        {{"-c", "--width"}, "canvas error: option '--width' needs a value (try --help)"},
        {{"--width=160", "f"}, "width=160 file=f error: --width goes with --canvas or --export (try --help)"},
        {{"--\x1b[2J"}, "error: unknown option '--\\x1b[2J' (try --help)"},  // shown harmless
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(summary(parse(c.args)), c.read) << line;
    }
}

}  // namespace
}  // namespace tap
