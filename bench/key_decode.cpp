// The key decoder's cost per key, in process: a typed letter, a cursor key, a
// function key, a modified cursor key, Alt with a letter and an SGR mouse
// report, each fed as one read into a decoder that lives on (as the
// presenter's does), with the heap allocations made per key beside the time.
// The goal: none per key, and no key slower than the decoder of the commit
// before keys became values (build this file there to compare).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/keyboard.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the process is counted. (GCC takes the free of a
// replaced operator new's malloc for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// What the decoder appends to: a vector of keys.
using Keys = decltype(std::declval<tap::KeyDecoder&>().feed(std::string_view()));

void decode(benchmark::State& state, std::string_view bytes)
{
    tap::KeyDecoder decoder;
    Keys out;
    out.reserve(16);
    const long before = allocations.load();
    for (auto _ : state) {
        out.clear();
        decoder.feed(bytes, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/key"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

BENCHMARK_CAPTURE(decode, letter, std::string_view("a"));
BENCHMARK_CAPTURE(decode, cursor_key, std::string_view("\x1b[A"));
BENCHMARK_CAPTURE(decode, function_key_f5, std::string_view("\x1b[15~"));
BENCHMARK_CAPTURE(decode, ctrl_right, std::string_view("\x1b[1;5C"));
BENCHMARK_CAPTURE(decode, alt_letter, std::string_view("\x1b" "x"));
BENCHMARK_CAPTURE(decode, sgr_mouse_press, std::string_view("\x1b[<0;120;40M"));

}  // namespace

BENCHMARK_MAIN();
