#include "app/options.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <string_view>

#include "platform/printable.h"

namespace tap {

namespace {

enum Long : int { colors = 256, utf8, version, export_as, output, no_mouse, width };

constexpr std::array<option, 10> long_options = {{
    {"canvas", no_argument, nullptr, 'c'},
    {"colors", required_argument, nullptr, colors},
    {"utf8", no_argument, nullptr, utf8},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, version},
    {"export", required_argument, nullptr, export_as},
    {"output", required_argument, nullptr, output},
    {"no-mouse", no_argument, nullptr, no_mouse},
    {"width", required_argument, nullptr, width},
    {nullptr, 0, nullptr, 0},
}};

// "-" first: every argument comes back in its place (a FILE as code 1), so
// options after the file name count as they always have, whatever
// POSIXLY_CORRECT says; ":" then: a missing value is told apart from an
// unknown option, and getopt itself prints nothing.
constexpr const char* short_options = "-:ch";

std::optional<ColorDepth> depth_named(std::string_view name)
{
    if (name == "16")
        return ColorDepth::colors16;
    if (name == "256")
        return ColorDepth::colors256;
    if (name == "rgb")
        return ColorDepth::rgb;
    return std::nullopt;
}

std::optional<ExportKind> export_named(std::string_view name)
{
    if (name == "png")
        return ExportKind::png;
    if (name == "utf8")
        return ExportKind::utf8;
    return std::nullopt;
}

// A canvas's width: a whole number of columns from 1 to 255, in decimal.
std::optional<int> width_named(std::string_view name)
{
    int n = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (error != std::errc{} || end != name.data() + name.size() || n < 1 || n > 255)
        return std::nullopt;
    return n;
}

// The long options whose names begin with what was typed (up to any "=").
int long_matches(std::string_view arg)
{
    const std::string_view typed = arg.substr(2, arg.find('=') - 2);
    int n = 0;
    for (const option& o : long_options)
        n += o.name != nullptr && std::string_view(o.name).starts_with(typed);
    return n;
}

// What getopt refused. A long option is named as it was typed, whole, as
// the command line has always said it; a short one by its letter.
std::string refused(std::string_view arg, int code, int letter)
{
    const bool long_one = arg.starts_with("--");
    if (code == ':')
        return "option '" + printable_name(arg.substr(0, arg.find('='))) + "' needs a value";
    if (long_one && long_matches(arg) > 1)
        return "option '" + printable_name(arg.substr(0, arg.find('='))) + "' is ambiguous";
    if (long_one)
        return "unknown option '" + printable_name(arg) + "'";
    return "unknown option '-" + printable_name(std::string(1, static_cast<char>(letter))) + "'";
}

}  // namespace

Options parse_options(int argc, char** argv)
{
    Options o;
    optind = 0;  // a fresh scan, also when called again (tests)
    opterr = 0;
    for (;;) {
        const int at = optind == 0 ? 1 : optind;
        const int code = getopt_long(argc, argv, short_options, long_options.data(), nullptr);
        if (code == -1)
            break;
        switch (code) {
        case 1:
            if (!o.file)
                o.file = optarg;
            break;
        case 'c': o.canvas = true; break;
        case utf8: o.utf8 = true; break;
        case no_mouse: o.no_mouse = true; break;
        case 'h': o.help = true; return o;
        case version: o.version = true; return o;
        case colors:
            o.colors = depth_named(optarg);
            if (!o.colors) {
                o.error = "--colors takes 16, 256 or rgb, not '" + printable_name(optarg) + "'";
                return o;
            }
            break;
        case export_as:
            o.export_as = export_named(optarg);
            if (!o.export_as) {
                o.error = "--export takes png or utf8, not '" + printable_name(optarg) + "'";
                return o;
            }
            break;
        case output: o.output = optarg; break;
        case width:
            o.width = width_named(optarg);
            if (!o.width) {
                o.error = "--width takes a number of columns from 1 to 255, not '" + printable_name(optarg) + "'";
                return o;
            }
            break;
        default:
            o.error = refused(at < argc ? argv[at] : "", code, optopt);
            o.try_help = true;
            return o;
        }
    }
    // After "--", the first argument left is the file name, unless one came before.
    if (!o.file && optind < argc)
        o.file = argv[optind];
    if (o.output && !o.export_as) {
        o.error = "--output goes with --export";
        o.try_help = true;
    } else if (o.width && !o.export_as && !o.canvas) {
        o.error = "--width goes with --canvas or --export";
        o.try_help = true;
    }
    return o;
}

}  // namespace tap
