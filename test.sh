#!/usr/bin/env bash
# Builds the test build (AddressSanitizer and UndefinedBehaviorSanitizer, warnings as
# errors) and runs every test: the fuzz targets for about a minute each where clang is
# installed, then the test suites. TAP_FUZZ_SECONDS sets the seconds per fuzz target;
# TAP_FUZZ_SECONDS=0 skips the fuzz step.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAP_SANITIZE=ON -DTAP_TESTS=ON -DTAP_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
if [ "${TAP_FUZZ_SECONDS:-60}" = 0 ]; then
    echo "test.sh: TAP_FUZZ_SECONDS=0, the fuzz step is skipped"
elif command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh
fi
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
