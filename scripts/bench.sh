#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures: bytes and latency
# per key through a pty beside nano, CPU per key beside a raw cat and instructions per key (letters and cursor keys), the key decoder's time and
# allocations per key, the frame writer's bytes per typed letter, the ANSI driver's throughput beside
# libvterm, the loader's peak memory by file size, canvas files' load and save, the PNG and UTF-8 exports beside ansilove, and canvas mode's bytes per
# scroll, page and letter, and the undo history's time per undo and redo and its memory. Figures, not tests.
# What the benchmarks need and lack is installed first (scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Quiet when all goes well; the whole output when a step fails.
if ! cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAP_BENCH=ON -DTAP_TESTS=OFF >"$log" 2>&1 ||
   ! cmake --build build-bench -j"$(nproc)" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "bench.sh: the build failed (see above)" >&2
    exit 1
fi
build-bench/bench/pty_spine --keys=1000
build-bench/bench/pty_keycost --keys=300 --rounds=5
build-bench/bench/pty_keycost --keys=300 --rounds=5 --cursor-keys
build-bench/bench/pty_keycost --keys=400 --instructions
build-bench/bench/pty_keycost --keys=400 --instructions --cursor-keys
build-bench/bench/key_decode --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
build-bench/bench/frame_bytes
build-bench/bench/ansi_throughput --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
build-bench/bench/ansi_load_memory
build-bench/bench/canvas_files
build-bench/bench/canvas_export
build-bench/bench/pty_canvas
build-bench/bench/undo_history
build-bench/bench/pty_load
