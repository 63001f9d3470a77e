#!/usr/bin/env bash
# The differential check: builds the editor at BASE (a commit; by default the
# last one before the key-value and document rework) and at the work tree, both
# Release, then types the same seeded random key sequences into both in a pty,
# in the default mode and in canvas mode, and compares screens and saved bytes
# (bench/pty_keydiff.cpp). Prints one summary line per chunk of seeds. Further
# arguments go to pty_keydiff (--unbound: the keys the editor binds to nothing too).
#   scripts/keydiff.sh [BASE] [SEEDS_PER_MODE] [--unbound]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-1d75fd3}
seeds=${2:-400}
shift $(( $# < 2 ? $# : 2 ))
jobs=6
scripts/deps.sh bench
basedir=build-keydiff/base
if [ ! -e "$basedir/.git" ]; then
    rm -rf "$basedir"
    git worktree add --detach "$basedir" "$base" >/dev/null
else
    git -C "$basedir" checkout --detach -q "$base"
fi
cmake -S "$basedir" -B "$basedir/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$basedir/build" -j"$(nproc)" --target tapestrium >/dev/null
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAP_BENCH=ON -DTAP_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target tapestrium pty_keydiff >/dev/null
status=0
for mode in "" --canvas; do
    per=$(( (seeds + jobs - 1) / jobs ))
    pids=()
    for j in $(seq 0 $((jobs - 1))); do
        build-bench/bench/pty_keydiff --old="$basedir/build/tapestrium" --new=build-bench/tapestrium \
            --seeds="$per" --first=$((1 + j * per)) $mode "$@" > "build-keydiff/chunk$j.log" 2>&1 &
        pids+=($!)
    done
    for j in "${!pids[@]}"; do
        wait "${pids[$j]}" || status=1
        cat "build-keydiff/chunk$j.log"
    done
done
exit "$status"
