#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures: bytes and latency
# per key through a pty beside nano, the frame writer's bytes per typed letter, the ANSI driver's throughput beside
# libvterm, the loader's peak memory by file size, and canvas files' load and save. Figures, not tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAP_BENCH=ON -DTAP_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
build-bench/bench/pty_spine --keys=1000
build-bench/bench/frame_bytes
build-bench/bench/ansi_throughput --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
build-bench/bench/ansi_load_memory
build-bench/bench/canvas_files
