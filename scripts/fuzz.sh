#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each one for a bounded time from a copy of its seed corpus, after
# replaying the crash inputs kept under tests/fuzz/regressions/. Prints the
# executions and the time of each run; exits non-zero when any target crashed
# or broke an invariant. The inputs that did so are kept in build-fuzz/artifacts/.
#   TAP_FUZZ_SECONDS  seconds per target (default 60)
set -uo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ not found; the fuzz targets were not run"
    exit 0
fi

seconds=${TAP_FUZZ_SECONDS:-60}
build=build-fuzz
targets=(ansidriver loader roundtrip canvas loop)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAP_FUZZ=ON -DTAP_TESTS=OFF >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

extra_args() {
    case $1 in
        ansidriver) echo "-dict=tests/fuzz/ansi.dict" ;;
        loader) echo "-dict=tests/fuzz/ansi.dict -max_len=12288" ;;  # past the typer's 4096-byte flushes
        canvas) echo "-dict=tests/fuzz/ansi.dict -max_len=12288" ;;
        loop) echo "-max_len=512 -len_control=0" ;;  # key scripts of any length from the start
        *) ;;
    esac
}

# One target: the regressions, then the timed run. Writes its summary line.
run_target() {
    local t=$1 bin=$build/tests/fuzz/fuzz_$1 dir=$work/$1
    mkdir -p "$dir/corpus" "$dir/tmp" "$build/artifacts/$t"
    local kept=(tests/fuzz/regressions/"$t"/*)
    if [ -e "${kept[0]}" ] && ! TMPDIR=$dir/tmp "$bin" "${kept[@]}" >"$dir/regressions.log" 2>&1; then
        echo "fuzz_$t: a kept regression input fails again" >"$dir/summary"
        cp "$dir/regressions.log" "$dir/log"
        return 1
    fi
    cp tests/fuzz/corpus/"$t"/* "$dir/corpus/"
    local start=$SECONDS rc=0
    # shellcheck disable=SC2046
    TMPDIR=$dir/tmp "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" $(extra_args "$t") \
        "$dir/corpus" >"$dir/log" 2>&1 || rc=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n1)
    [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$dir/log" | tail -n1 | tr -d '#')
    local verdict=ok
    [ "$rc" -eq 0 ] || verdict="FAILED (exit $rc)"
    echo "fuzz_$t: ${runs:-?} executions in $((SECONDS - start)) s, $verdict" >"$dir/summary"
    return "$rc"
}

pids=()
for t in "${targets[@]}"; do
    run_target "$t" &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if ! wait "${pids[$i]}"; then
        status=1
        echo "---- fuzz_$t output (last lines) ----"
        tail -n 40 "$work/$t/log"
    fi
done
for t in "${targets[@]}"; do
    cat "$work/$t/summary"
done
[ "$status" -eq 0 ] || echo "fuzz.sh: failing inputs are in $build/artifacts/"
exit "$status"
