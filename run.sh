#!/usr/bin/env bash
# Builds the editor and starts it in this terminal: ./run.sh [file.ans]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DTAP_TESTS=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)" >/dev/null
exec "$here/build/tapestrium" "$@"
