#!/usr/bin/env bash
# Builds the test build (AddressSanitizer and UndefinedBehaviorSanitizer, warnings as
# errors) and runs every test: the fuzz targets for about a minute each where clang is
# installed, then the test suites.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAP_SANITIZE=ON -DTAP_TESTS=ON -DTAP_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
if command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh
fi
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
