#!/usr/bin/env bash
# Figures of the scrolling timeline under Wine on a 1024 x 768 screen while
# the demo project plays: CPU at zoom 4 (5 ms period) and at the default
# zoom from Linux (Wine does not report another process's times), the
# adaptive level after 30 s and the zoom-to-redraw time from
# timeline_figures.exe.
#   bench/e2e/timeline_figures.sh BUILD_DIR   (the Windows build tree)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
cmake --build "$build" --target timeline_figures >/dev/null || exit 1
out=$(mktemp)
"$root/tests/e2e/run-e2e.sh" "$build" 1024x768 "$build/tests/e2e/timeline_figures.exe" >"$out" 2>&1 &
runner=$!
measure() {  # the zoom being measured, and which measuring line starts it
    for _ in $(seq 1 3000); do
        [ "$(grep -c "measuring zoom" "$out")" -ge "$2" ] && break
        sleep 0.1
    done
    sleep 2  # the first play second settles
    # The program of this run: the one in this build's Wine prefix (other
    # builds on the machine may run theirs).
    pid=
    for p in $(pgrep -f '^[A-Z]:.*[\\/]quill24\.exe'); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$build/wineprefix"; then
            pid=$p
            break
        fi
    done
    [ -n "$pid" ] || return
    hz=$(getconf CLK_TCK)
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s0=$(date +%s.%N)
    sleep 20
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); s1=$(date +%s.%N)
    awk -v z="$1" -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" 'BEGIN {
        printf "CPU while playing at zoom %s (Linux view): %.1f %% of one core over %.1f s\n",
               z, 100 * (t1 - t0) / hz / (s1 - s0), s1 - s0 }'
}
measure 4 1
measure 2 2
measure "2, 1,024 regions a lane" 3
wait "$runner"
grep -v "^measur" "$out"
rm -f "$out"
