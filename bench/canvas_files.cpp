// Canvas mode's files: load and save of artworks of 100, 1,000 and 9,999
// rows (lines of shade, block and box glyphs with a colour change every few
// cells, a SAUCE record at the end), time per operation and peak memory. The
// peak is that of a fresh process of this program doing the one operation;
// one that loads a missing file gives the baseline. Also the image alone,
// and the emergency save (the image streamed to a new file, as after a crash).
//
//   canvas_files [--benchmark_filter=...]
//   canvas_files --load FILE          (the child: load FILE, exit)
//   canvas_files --save FILE OUT      (the child: load FILE, save it as OUT, exit)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ansi_art.h"
#include "ansifile/canvas.h"
#include "saving/emergency.h"
#include "saving/safewrite.h"
#include "ansifile/sauce.h"
#include "peak_memory.h"

namespace {

std::string art_path(int rows) { return "/tmp/tap-bench-canvas-" + std::to_string(rows) + ".ans"; }
std::string out_path(int rows) { return "/tmp/tap-bench-canvas-" + std::to_string(rows) + "-saved.ans"; }

// Writes an artwork of rows lines, one canvas row each, with its SAUCE
// record, and returns its path.
std::string make_art(int rows)
{
    const std::string path = art_path(rows);
    tap::bench::ArtGenerator gen(static_cast<std::uint64_t>(rows));
    std::string bytes = "\x1b[0m";
    for (int i = 0; i < rows; ++i)
        gen.line(bytes);
    auto sauce = tap::Sauce::blank();
    sauce.set_title("Benchmark art");
    bytes += tap::sauce_tail(sauce, bytes.size(), rows);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_CanvasLoad(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string path = make_art(rows);
    int loaded = 0;
    for (auto _ : state) {
        tap::Canvas c = tap::load_canvas(path).doc;
        loaded = c.rows;
        benchmark::DoNotOptimize(c.text.data());
    }
    const long peak = tap::bench::child_peak_kib({"--load", path});
    const long base = tap::bench::child_peak_kib({"--load", "/tmp/tap-bench-canvas-missing.ans"});
    state.counters["rows"] = loaded;
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
    state.counters["over_baseline_KiB"] = static_cast<double>(peak - base);
    std::remove(path.c_str());
}

void BM_CanvasSave(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string path = make_art(rows);
    const tap::Canvas c = tap::load_canvas(path).doc;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string image = tap::canvas_image(c);
        bytes = image.size();
        if (tap::write_file_safely(out_path(rows), image) != tap::WriteResult::written) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    const long peak = tap::bench::child_peak_kib({"--save", path, out_path(rows)});
    const long base = tap::bench::child_peak_kib({"--load", path});
    state.counters["rows"] = c.rows;
    state.counters["file_KiB"] = static_cast<double>(bytes) / 1024;
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
    state.counters["over_load_KiB"] = static_cast<double>(peak - base);
    std::remove(path.c_str());
    std::remove(out_path(rows).c_str());
}

void BM_CanvasImage(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string path = make_art(rows);
    const tap::Canvas c = tap::load_canvas(path).doc;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string image = tap::canvas_image(c);
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["file_KiB"] = static_cast<double>(bytes) / 1024;
    std::remove(path.c_str());
}

void BM_CanvasEmergencySave(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string path = make_art(rows);
    tap::Canvas c = tap::load_canvas(path).doc;
    tap::emergency_canvas(&c);
    tap::prepare_emergency_save(path);
    for (auto _ : state) {
        const tap::EmergencyOutcome kept = tap::keep_work();
        if (!kept.saved) {
            state.SkipWithError("the emergency save failed");
            break;
        }
        std::remove(std::string(kept.text).c_str());
    }
    tap::emergency_canvas(nullptr);
    std::remove(path.c_str());
}

BENCHMARK(BM_CanvasLoad)->ArgName("rows")->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasSave)->ArgName("rows")->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasImage)->ArgName("rows")->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasEmergencySave)->ArgName("rows")->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        const tap::Canvas c = tap::load_canvas(argv[2]).doc;
        std::printf("%ld\n", tap::bench::own_peak_kib());
        return c.rows > 0 ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--save") == 0) {
        const tap::Canvas c = tap::load_canvas(argv[2]).doc;
        const bool saved = tap::write_file_safely(argv[3], tap::canvas_image(c)) == tap::WriteResult::written;
        std::printf("%ld\n", tap::bench::own_peak_kib());
        return saved ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
