#!/usr/bin/env bash
# Figures of quill24.exe under Wine on a 1024 x 768 screen against the
# simulator while it plays with all 60 meters moving: the CPU it uses (one
# core = 100 %) and its resident size after one minute and at the end from
# Linux, its working set and GDI objects from strip_play_figures.exe.
#   bench/e2e/strip_play_figures.sh BUILD_DIR [SECONDS]   (default 600)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
export STRIP_PLAY_SECONDS=${2:-600}
cmake --build "$build" --target strip_play_figures >/dev/null || exit 1
out=$(mktemp)
"$root/tests/e2e/run-e2e.sh" "$build" 1024x768 "$build/tests/e2e/strip_play_figures.exe" >"$out" 2>&1 &
runner=$!
for _ in $(seq 1 600); do
    grep -q "measuring play" "$out" && break
    sleep 0.1
done
# The program of this run: the one in this build's Wine prefix (other
# builds on the machine may run theirs).
pid=
for p in $(pgrep -f '^[A-Z]:.*[\\/]quill24\.exe'); do
    if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$build/wineprefix"; then
        pid=$p
        break
    fi
done
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
if [ -n "$pid" ]; then
    hz=$(getconf CLK_TCK)
    sleep 10
    t0=$(ticks); s0=$(date +%s.%N)
    sleep 30
    t1=$(ticks); s1=$(date +%s.%N)
    sleep 20
    rss1=$(rss)
    sleep $((STRIP_PLAY_SECONDS - 62))
    rss2=$(rss)
fi
wait "$runner"
grep -v "^measuring" "$out"
rm -f "$out"
if [ -n "$pid" ]; then
    awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" -v r1="$rss1" -v r2="$rss2" \
        -v n="$STRIP_PLAY_SECONDS" 'BEGIN {
        printf "CPU while playing, 60 meters moving (Linux view): %.2f %% of one core over %.1f s\n",
               100 * (t1 - t0) / hz / (s1 - s0), s1 - s0
        printf "resident size (Linux view, Wine included): %d KB after 60 s, %d KB after %d s\n", r1, r2, n - 2 }'
fi
