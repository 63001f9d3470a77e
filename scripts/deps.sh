#!/usr/bin/env bash
# Finds the Debian packages that building needs ("build"), and with "test" or
# "bench" what the tests or the benchmarks need as well, and installs the missing
# ones with apt-get: as root, or through sudo where it asks for no password.
# Otherwise it names the one apt-get line to run, and fails.
#   scripts/deps.sh build|test|bench ...
set -uo pipefail

missing=()

need() {  # need PACKAGE CHECK...: PACKAGE is missing when CHECK fails
    local package=$1
    shift
    if ! "$@" >/dev/null 2>&1; then
        for p in "${missing[@]}"; do [ "$p" = "$package" ] && return; done
        missing+=("$package")
    fi
}

has() { command -v "$1"; }
has_pc() { has pkg-config && pkg-config --exists "$@"; }
compiler() { { has c++ || has g++; } && has make; }
fuzzer_runtime() {  # clang can link a libFuzzer target
    local out
    out=$(mktemp) || return 1
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer - -o "$out"
    local status=$?
    rm -f "$out"
    return $status
}

check() {
    missing=()
    for set in "${sets[@]}"; do
        case $set in
        build)
            need build-essential compiler
            need cmake has cmake
            need pkg-config has pkg-config
            need libncurses-dev has_pc ncursesw
            need libansilove-dev test -f /usr/include/ansilove.h  # draws the PNG export
            ;;
        test)
            need libgtest-dev has_pc gtest gtest_main
            need libgmock-dev has_pc gmock
            need libvterm-dev has_pc vterm
            need ncurses-term infocmp kitty  # terminal types the key tests read
            need groff-base has groff        # renders the manual page in its test
            need tmux has tmux               # the multiplexer the editor is shown inside
            need clang has clang++
            need ansilove has ansilove       # the PNG export is checked against its drawing
            need libpng-dev has_pc libpng    # reads both PNGs back, pixel by pixel
            need libclang-rt-dev fuzzer_runtime
            ;;
        bench)
            need libbenchmark-dev has_pc benchmark
            need nano test -x /usr/bin/nano  # the yardstick the pty benchmark types beside
            need ansilove has ansilove       # the yardstick the export benchmark draws beside
            need valgrind has valgrind       # counts the instructions per key (pty_keycost)
            ;;
        *)
            echo "deps.sh: unknown set '$set' (build, test or bench)" >&2
            exit 2
            ;;
        esac
    done
}

sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(build)
# The tests and benchmarks build the editor too.
case " ${sets[*]} " in *" build "*) ;; *) sets=(build "${sets[@]}") ;; esac

check
[ ${#missing[@]} -eq 0 ] && exit 0

# A fresh machine may have no package lists yet (container images ship none).
line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if ! has apt-get >/dev/null; then
    echo "deps.sh: missing (Debian package names): ${missing[*]}" >&2
    exit 1
fi
if [ "$(id -u)" = 0 ]; then
    as_root=()
elif has sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "deps.sh: missing ${missing[*]}. Run as root:" >&2
    echo "    $line" >&2
    exit 1
fi

echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
check
if [ ${#missing[@]} -gt 0 ]; then
    echo "deps.sh: still missing after apt-get: ${missing[*]}" >&2
    exit 1
fi
