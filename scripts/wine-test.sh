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
# recvmsg: Connection reset by peer") and never runs; it is started again,
# against the server that then comes up. A program that ran and failed is
# never started again: only that client error on its way in counts.
errors=$(mktemp)
trap 'rm -f "$errors"; wine_stop_xvfb' EXIT
for attempt in 1 2 3; do
    # stderr through tee, stdout straight on; the program's own exit code.
    { wine "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2; } 3>&1
    code=${PIPESTATUS[0]}
    [ "$code" -ne 0 ] && [ "$attempt" -lt 3 ] &&
        grep -q '^wine client error:.*Connection reset by peer' "$errors" || exit "$code"
    echo "wine-test.sh: the Wine server went away as $1 started; starting it again" >&2
done
