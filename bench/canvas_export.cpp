// The exports of a 600-row canvas (lines of shade, block and box glyphs with
// a colour change every few cells, a SAUCE record with iCE colours): the PNG
// (libansilove drawing the saved bytes, then the safe write) and the UTF-8
// text, each in process from a loaded canvas and as the whole command
// (tapestrium --export, a process from start to exit, the load included);
// beside them the ansilove command drawing the same saved file.
//
//   canvas_export [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ansi_art.h"
#include "ansifile/canvas.h"
#include "ansifile/pngimage.h"
#include "ansifile/sauce.h"
#include "saving/safewrite.h"
#include "terminal/textart.h"

extern char** environ;

namespace {

constexpr int art_rows = 600;
const std::string art_path = "/tmp/tap-bench-export.ans";
const std::string png_path = "/tmp/tap-bench-export.png";
const std::string text_path = "/tmp/tap-bench-export.txt";

// The artwork as the canvas saver writes it, so every drawer gets the same bytes.
void make_art()
{
    tap::bench::ArtGenerator gen(art_rows);
    std::string bytes = "\x1b[0m";
    for (int i = 0; i < art_rows; ++i)
        gen.line(bytes);
    auto sauce = tap::Sauce::blank();
    sauce.set_title("Benchmark art");
    sauce.set_ice(true);
    bytes += tap::sauce_tail(sauce, bytes.size(), art_rows);
    if (std::FILE* f = std::fopen(art_path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const tap::Canvas c = tap::load_canvas(art_path).doc;
    tap::write_file_safely(art_path, tap::canvas_image(c));
}

// Runs a program to its end, its output to /dev/null; its exit status.
int run(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

tap::Canvas loaded()
{
    make_art();
    return tap::load_canvas(art_path).doc;
}

void BM_PngExport(benchmark::State& state)
{
    const tap::Canvas c = loaded();
    size_t bytes = 0;
    for (auto _ : state) {
        const tap::PngImage image = tap::png_image(c);
        bytes = image.png.size();
        if (image.png.empty() || tap::write_file_safely(png_path, image.png) != tap::WriteResult::written) {
            state.SkipWithError("the PNG was not written");
            break;
        }
    }
    state.counters["rows"] = c.rows;
    state.counters["png_KiB"] = static_cast<double>(bytes) / 1024;
}

void BM_Utf8Export(benchmark::State& state)
{
    const tap::Canvas c = loaded();
    const tap::TextCells cells{c.text.data(), c.attrs.data(), c.rows, c.width, static_cast<size_t>(c.stride()), c.ice()};
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = tap::text_art(cells, static_cast<tap::ColorDepth>(state.range(0)));
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    const auto depth = static_cast<tap::ColorDepth>(state.range(0));
    state.SetLabel(depth == tap::ColorDepth::rgb ? "rgb" : depth == tap::ColorDepth::colors256 ? "256 colours" : "16 colours");
    state.counters["rows"] = c.rows;
    state.counters["text_KiB"] = static_cast<double>(bytes) / 1024;
}

// The whole command, a process per iteration.
void BM_ExportCommand(benchmark::State& state)
{
    make_art();
    const bool png = state.range(0) == 0;
    for (auto _ : state) {
        if (run({TAP_BINARY, png ? "--export=png" : "--export=utf8", art_path, "--output=" + (png ? png_path : text_path)}) != 0) {
            state.SkipWithError("tapestrium --export failed");
            break;
        }
    }
    state.SetLabel(png ? "tapestrium --export=png" : "tapestrium --export=utf8");
}

// The yardstick: the ansilove command on the same saved file.
void BM_AnsiloveCommand(benchmark::State& state)
{
    make_art();
    for (auto _ : state) {
        if (run({"ansilove", "-q", "-S", "-o", png_path, art_path}) != 0) {
            state.SkipWithError("ansilove failed");
            break;
        }
    }
    state.SetLabel("ansilove -S");
}

BENCHMARK(BM_PngExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8Export)->ArgName("depth")
    ->Arg(static_cast<int>(tap::ColorDepth::colors256))
    ->Arg(static_cast<int>(tap::ColorDepth::rgb))
    ->Arg(static_cast<int>(tap::ColorDepth::colors16))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCommand)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiloveCommand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
