#!/usr/bin/env bash
# Installs what the tests need and lack (scripts/deps.sh), builds the test build
# (AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors) and runs every
# test: the fuzz targets for about a minute each where clang is installed, then the
# test suites. TAP_FUZZ_SECONDS sets the seconds per fuzz target;
# TAP_FUZZ_SECONDS=0 skips the fuzz step.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test  # what the tests need and lacks is installed first
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAP_SANITIZE=ON -DTAP_TESTS=ON -DTAP_WERROR=ON >"$log" 2>&1; then
    cat "$log" >&2  # what CMake found missing or wrong
    exit 1
fi
cmake --build build-test -j"$(nproc)"
if [ "${TAP_FUZZ_SECONDS:-60}" = 0 ]; then
    echo "test.sh: TAP_FUZZ_SECONDS=0, the fuzz step is skipped"
elif command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh
fi
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
