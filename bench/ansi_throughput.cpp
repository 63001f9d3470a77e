// The ANSI driver's throughput on a large file of ANSI art (many screens, so
// the page scrolls), side by side with libvterm's parser, state and screen
// layers fed the same bytes in the same chunks; and the whole loader (read,
// line typing, driver, capture) on the same file from disk.
//
//   ansi_throughput [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "ansi_art.h"
#include "ansifile/loader.h"
#include "ansifile/workspace.h"
#include "platform/ansidriver.h"
#include "platform/console.h"

namespace {

constexpr size_t art_bytes = 32u << 20;
constexpr size_t chunk = 4096;  // the size the loader hands the driver

const std::string& art()
{
    static const std::string bytes = tap::bench::generate_art(art_bytes);
    return bytes;
}

template <typename F>
void in_chunks(std::string_view bytes, F&& feed)
{
    for (size_t at = 0; at < bytes.size(); at += chunk)
        feed(bytes.substr(at, chunk));
}

void BM_TapestriumDriver(benchmark::State& state)
{
    const std::string& bytes = art();
    for (auto _ : state) {
        tap::con::clrscr();
        tap::con::stdout_driver().reset();
        in_chunks(bytes, [](std::string_view c) { tap::con::stdout_write(c); });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TapestriumDriver)->Unit(benchmark::kMillisecond);

void BM_Libvterm(benchmark::State& state)
{
    const std::string& bytes = art();
    for (auto _ : state) {
        VTerm* vt = vterm_new(25, 80);
        vterm_set_utf8(vt, 0);  // 8-bit bytes, as the art is
        VTermScreen* screen = vterm_obtain_screen(vt);
        vterm_screen_reset(screen, 1);
        in_chunks(bytes, [vt](std::string_view c) { vterm_input_write(vt, c.data(), c.size()); });
        benchmark::ClobberMemory();
        vterm_free(vt);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Libvterm)->Unit(benchmark::kMillisecond);

void BM_TapestriumLoader(benchmark::State& state)
{
    const std::string& bytes = art();
    char path[] = "/tmp/tap-bench-art-XXXXXX.ans";
    const int fd = mkstemps(path, 4);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("cannot write the art file");
        return;
    }
    close(fd);
    for (auto _ : state) {
        tap::infname = path;
        tap::getfile(tap::infname);
    }
    unlink(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TapestriumLoader)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
