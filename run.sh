#!/usr/bin/env bash
# Builds the editor and starts it in this terminal: ./run.sh [file.ans]
# What the build needs and lacks is installed first (scripts/deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" build
build="$here/build"
if [ ! -x "$build/tapestrium" ]; then
    echo "run.sh: building tapestrium in $build (the first build takes a minute)..."
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Quiet when all goes well; the whole output when a step fails.
if ! cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAP_TESTS=OFF >"$log" 2>&1 ||
   ! cmake --build "$build" -j"$(nproc)" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: the build failed (see above)" >&2
    exit 1
fi
rm -f "$log"
trap - EXIT
exec "$build/tapestrium" "$@"
