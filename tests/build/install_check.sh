#!/usr/bin/env bash
# The install and the manual page: cmake --install puts the binary and
# tapestrium.1 under the prefix; the page renders without a warning (UTF-8 and
# ASCII), carries the program's version, and names every option that --help
# lists.
# Usage: install_check.sh SOURCE_DIR BUILD_DIR BINARY
set -uo pipefail
src=$1 build=$2 binary=$3
page="$src/doc/tapestrium.1"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Installed under the prefix, where GNUInstallDirs puts them.
if cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    [ -x "$work/prefix/bin/tapestrium" ] || fail "no bin/tapestrium under the prefix"
    cmp -s "$page" "$work/prefix/share/man/man1/tapestrium.1" || fail "no share/man/man1/tapestrium.1 under the prefix"
    "$work/prefix/bin/tapestrium" --version >/dev/null || fail "the installed binary does not run"
else
    cat "$work/install.log"
    fail "cmake --install failed"
fi

# Renders without a warning, in UTF-8 and for an ASCII terminal (man in the
# C locale), where every glyph needs a stand-in.
if ! command -v groff >/dev/null; then
    fail "groff is not installed (scripts/deps.sh test installs it)"
else
    for device in utf8 ascii; do
        groff -man -T"$device" -ww -z "$page" 2>"$work/warnings"
        [ -s "$work/warnings" ] && { cat "$work/warnings"; fail "groff -T$device warns about the manual page"; }
    done
    groff -man -Tutf8 -P-cbou -rLL=200n "$page" >"$work/page.txt" 2>/dev/null
fi

# The version the binary gives.
version=$("$binary" --version | awk '{print $2}')
grep -q "^\.TH TAPESTRIUM 1 .*\"tapestrium $version\"" "$page" || fail "the page's title line is not for version $version"

# Every option in --help, in the rendered page; --help points to the page.
help=$("$binary" --help)
grep -q "man tapestrium" <<<"$help" || fail "--help does not point to the manual page"
while IFS= read -r line; do
    column=$(sed -E 's/^ +//; s/  .*//' <<<"$line")
    IFS=',' read -ra names <<<"$column"
    for name in "${names[@]}"; do
        name=$(sed -E 's/^ +//; s/[=[ ].*//' <<<"$name")
        [ -n "$name" ] || continue
        grep -qE -- "(^|[^-[:alnum:]])${name}([^-[:alnum:]]|$)" "$work/page.txt" ||
            fail "the manual page does not describe $name"
    done
done < <(grep -E '^ +-' <<<"$help")

exit $failed
