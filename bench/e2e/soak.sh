#!/usr/bin/env bash
# The soak of bench/e2e/soak_win32.cpp with the Linux view beside it: Wine
# does not report another process's handle or GDI object counts, so every
# minute this script also samples the program's resident size, its open
# file descriptors and the Wine server's (which holds the Windows handles).
#   bench/e2e/soak.sh BUILD_DIR [MINUTES]   (the Windows build tree)
# It runs in a Wine prefix of its own (BUILD_DIR/soak), so the tests of the
# same tree can run meanwhile.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
minutes=${2:-60}
cmake --build "$build" --target soak >/dev/null || exit 1
mkdir -p "$build/soak"
out="$build/soak/soak.log"
"$root/tests/e2e/run-e2e.sh" "$build/soak" 1024x768 "$build/tests/e2e/soak.exe" "$minutes" >"$out" 2>&1 &
runner=$!
prefix="$build/soak/wineprefix"
# The newest process matching the pattern that runs in this soak's prefix
# (other trees run the same programs at the same time).
ours() {
    local p
    for p in $(pgrep -f "$1" | sort -rn); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
    done
}
sleep 10  # the program is up and connected
echo "minute  resident MB  program fds  wineserver fds"
for m in $(seq 0 "$minutes"); do
    pid=$(ours '^[A-Z]:.*[\\/]quill24\.exe')
    server=$(ours wineserver)
    if [ -n "$pid" ]; then
        rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        fds=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
        sfds=$( [ -n "$server" ] && ls "/proc/$server/fd" 2>/dev/null | wc -l)
        awk -v m="$m" -v r="${rss:-0}" -v f="$fds" -v s="${sfds:-0}" 'BEGIN { printf "%6d  %11.1f  %11d  %14d\n", m, r / 1024, f, s }'
    fi
    kill -0 "$runner" 2>/dev/null || break
    sleep 60
done
wait "$runner"
cat "$out"
