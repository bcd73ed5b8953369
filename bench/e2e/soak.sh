#!/usr/bin/env bash
# The soak of bench/e2e/soak_win32.cpp with the Linux view beside it: every
# minute this script also samples the program's resident size, its open
# file descriptors and the Wine server's.
#   bench/e2e/soak.sh BUILD_DIR [MINUTES [RECONNECT_MINUTES]]   (the Windows build tree;
#   the pipes close every RECONNECT_MINUTES, default 5)
# It runs in a Wine prefix of its own (BUILD_DIR/soak), so the tests of the
# same tree can run meanwhile. Its code is soak.exe's: 1 when an action did
# nothing or the program did not end well.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/e2e/program_linux_view.sh"
build=$(cd "$1" && pwd)
minutes=${2:-60}
reconnect=${3:-5}
cmake --build "$build" --target soak >/dev/null || exit 1
mkdir -p "$build/soak"
out="$build/soak/soak.log"
"$root/tests/e2e/run-e2e.sh" "$build/soak" 1024x768 "$build/tests/e2e/soak.exe" "$minutes" "$reconnect" >"$out" 2>&1 &
runner=$!
prefix="$build/soak/wineprefix"
wait_for_line "$out" "^minute" 120
echo "minute  resident MB  program fds  wineserver fds"
for m in $(seq 0 "$minutes"); do
    pid=$(program_in_prefix "$prefix")
    server=$(process_in_prefix wineserver "$prefix")
    if [ -n "$pid" ]; then
        rss=$(status_kb "$pid" VmRSS)
        fds=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
        sfds=$( [ -n "$server" ] && ls "/proc/$server/fd" 2>/dev/null | wc -l)
        awk -v m="$m" -v r="${rss:-0}" -v f="$fds" -v s="${sfds:-0}" 'BEGIN { printf "%6d  %11.1f  %11d  %14d\n", m, r / 1024, f, s }'
    fi
    kill -0 "$runner" 2>/dev/null || break
    sleep 60
done
wait "$runner"
code=$?
cat "$out"
exit $code
