// How long a large file takes to load, end to end: from starting the
// program in a pty until the editing screen shows, for a file of 100 MiB and
// one of 1 GiB of ANSI art screens, in both modes; beside it, in the same
// run and on the same (cached) file, the loader alone in this process. The
// difference is what the program spends outside the loader.
//
//   pty_load [--sizes=100,1024] [--binary=PATH]   (sizes in MiB)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ansifile/canvas.h"
#include "ansifile/loader.h"
#include "ansifile/workspace.h"
#include "bench/ansi_art.h"
#include "platform/console.h"
#include "tests/e2e/support/session.h"
#include "tests/e2e/support/temp_dir.h"

namespace tap::bench {
namespace {

using namespace tap::e2e;
using Clock = std::chrono::steady_clock;

constexpr auto kLoadDeadline = 300s;

// Screens of art up to mib MiB, written a screen at a time.
void make_file(const std::filesystem::path& path, size_t mib)
{
    std::ofstream out(path, std::ios::binary);
    ArtGenerator gen(mib);
    std::string block = ArtGenerator::header();
    const size_t bytes = mib << 20;
    size_t written = 0;
    while (written < bytes) {
        while (block.size() < (1u << 20))
            block += gen.screen();
        const size_t n = std::min(block.size(), bytes - written);
        out.write(block.data(), static_cast<std::streamsize>(n));
        written += n;
        block.clear();
    }
}

// Reads the file once, so that every measurement finds it in the page cache.
void warm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buff(1 << 20);
    while (in.read(buff.data(), static_cast<std::streamsize>(buff.size())))
        ;
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double in_process(const std::filesystem::path& path, bool canvas)
{
    const auto start = Clock::now();
    if (canvas) {
        const Canvas c = load_canvas(path.string()).doc;
        (void)c;
    } else {
        con::clrscr();
        infname = path.string();
        getfile(infname);
    }
    return seconds_since(start);
}

// From the start of the program to its editing screen.
double end_to_end(const std::string& binary, const std::filesystem::path& path, bool canvas)
{
    std::vector<std::string> args;
    if (canvas)
        args.push_back("--canvas");
    args.push_back(path.filename().string());
    const auto start = Clock::now();
    Session s(Launch{binary, args, path.parent_path()});
    s.wait_for([&] { return s.shows(24, 1, "Row:") && s.shows(25, 73, "0VrLin") && (!canvas || s.shows(24, 43, "of ")); },
               "the editing screen", std::chrono::duration_cast<std::chrono::milliseconds>(kLoadDeadline));
    const double t = seconds_since(start);
    s.key(VTERM_KEY_END);
    s.wait_for_text(25, 1, "Output file");
    s.ctrl('y');  // a blank name leaves without saving
    s.wait_exit(30s);
    return t;
}

std::vector<size_t> parse_sizes(std::string_view list)
{
    std::vector<size_t> out;
    std::stringstream in{std::string(list)};
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(static_cast<size_t>(std::atol(item.c_str())));
    return out;
}

}  // namespace
}  // namespace tap::bench

int main(int argc, char** argv)
{
    using namespace tap::bench;
    std::vector<size_t> sizes = {100, 1024};
    std::string binary = TAP_BINARY;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--sizes="))
            sizes = parse_sizes(arg.substr(8));
        else if (arg.starts_with("--binary="))
            binary = std::string(arg.substr(9));
        else {
            std::fprintf(stderr, "usage: %s [--sizes=MiB,...] [--binary=PATH]\n", argv[0]);
            return 2;
        }
    }
    std::printf("load of ANSI art screens: end to end through a pty (start to editing screen) beside the loader in process\n");
    std::printf("%8s %-8s %10s %10s %10s %8s\n", "MiB", "mode", "pty s", "loader s", "loader MB/s", "pty/ldr");
    try {
        tap::e2e::TempDir dir;
        for (const size_t mib : sizes) {
            const auto path = dir.path() / ("tall-" + std::to_string(mib) + ".ans");
            make_file(path, mib);
            warm(path);
            for (const bool canvas : {false, true}) {
                const double loader = in_process(path, canvas);
                const double pty = end_to_end(binary, path, canvas);
                std::printf("%8zu %-8s %10.2f %10.2f %10.1f %8.2f\n", mib, canvas ? "canvas" : "default", pty, loader,
                            static_cast<double>(mib << 20) / 1e6 / loader, pty / loader);
                std::fflush(stdout);
            }
            std::filesystem::remove(path);
        }
    } catch (const tap::e2e::WaitFailed& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
