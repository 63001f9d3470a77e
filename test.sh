#!/usr/bin/env bash
# Builds the test build (AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAP_SANITIZE=ON -DTAP_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
# The fuzz targets, about a minute each, where clang is installed.
if command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh
fi
