#!/usr/bin/env bash
# CTest's runner for Windows test programs:
#   wine-test.sh BUILD_DIR PROGRAM.exe [arguments...]
# Runs the program in the build tree's private Wine prefix on an X display
# and returns the program's own exit code.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"

build_dir=$1
shift
wine_prepare "$build_dir" || exit 1
trap wine_stop_xvfb EXIT
wine_display || exit 1

# Wine's own server ends 3 s after its last program. A program that starts
# just as an idle server goes away cannot reach it ("wine client error:0:
# recvmsg: Connection reset by peer", or on a loaded machine now and then
# nothing at all) and never runs; it is started again, against the server
# that then comes up. A program that ran and failed is never started again:
# only that client error on its way in, or a failure that printed nothing
# at all (every test program prints its banner first), counts.
errors=$(mktemp)
output=$(mktemp)
status=$(mktemp)
trap 'rm -f "$errors" "$output" "$status"; wine_stop_xvfb' EXIT
for attempt in 1 2 3; do
    # stderr through one tee, stdout through another; the program's own
    # exit code by way of a file.
    { { wine "$@"; echo $? >"$status"; } 2>&1 1>&3 3>&- | tee "$errors" >&2; } 3>&1 | tee "$output"
    code=$(cat "$status")
    [ "$code" -ne 0 ] && [ "$attempt" -lt 3 ] || exit "$code"
    if ! grep -q '^wine client error:.*Connection reset by peer' "$errors" &&
        { [ -s "$output" ] || [ -s "$errors" ]; }; then
        exit "$code"
    fi
    echo "wine-test.sh: $1 did not get to run (the Wine server went away as it started); starting it again" >&2
done
