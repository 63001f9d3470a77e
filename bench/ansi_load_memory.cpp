// Peak memory of loading ANSI art: files of 1, 8 and 64 MiB of screens, and
// one of 64 MiB that is a single line. Each load runs in a fresh process of
// this program (getfile on the file, nothing else), which reports its peak
// resident size; a load of a missing file gives the baseline. The loader streams, so the peak should not grow with the file.
//
//   ansi_load_memory [--benchmark_filter=...]
//   ansi_load_memory --load FILE     (the child: load FILE and exit)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ansi_art.h"
#include "ansifile/loader.h"
#include "ansifile/workspace.h"
#include "peak_memory.h"

namespace {

// Writes the art file a screen at a time, so the parent's memory stays small.
std::string make_file(size_t mib, bool one_line)
{
    const std::string path = "/tmp/tap-bench-load-" + std::to_string(mib) + (one_line ? "-line" : "-screens") + ".ans";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return {};
    const size_t bytes = mib << 20;
    size_t written = 0;
    tap::bench::ArtGenerator gen(7);
    std::string block = tap::bench::ArtGenerator::header();
    while (written < bytes) {
        if (one_line) {
            // Colour changes and glyphs, never a line feed.
            std::string screen = gen.screen();
            for (char& c : screen)
                if (c == '\r' || c == '\n')
                    c = '\xdb';
            block += screen;
        } else {
            block += gen.screen();
        }
        std::fwrite(block.data(), 1, block.size(), f);
        written += block.size();
        block.clear();
    }
    std::fclose(f);
    return path;
}

void BM_LoadPeakMemory(benchmark::State& state)
{
    const size_t mib = static_cast<size_t>(state.range(0));
    const bool one_line = state.range(1) != 0;
    const std::string path = mib == 0 ? "/tmp/tap-bench-missing.ans" : make_file(mib, one_line);
    long peak = 0;
    for (auto _ : state) {
        peak = tap::bench::child_peak_kib({"--load", path});
        if (peak < 0) {
            state.SkipWithError("the loading process failed");
            break;
        }
    }
    if (mib > 0)
        std::remove(path.c_str());
    state.counters["file_MiB"] = static_cast<double>(mib);
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_LoadPeakMemory)
    ->ArgNames({"MiB", "one_line"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        tap::infname = argv[2];
        tap::getfile(tap::infname);
        std::printf("%ld\n", tap::bench::own_peak_kib());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
