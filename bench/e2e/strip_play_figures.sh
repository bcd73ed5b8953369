#!/usr/bin/env bash
# Figures of quill24.exe under Wine on a 1024 x 768 screen against the
# simulator while it plays with all 60 meters moving: the CPU it uses (one
# core = 100 %) and its resident size after one minute and at the end from
# Linux, its working set and GDI objects from strip_play_figures.exe.
#   bench/e2e/strip_play_figures.sh BUILD_DIR [SECONDS]   (default 600)
set -u
. "$(dirname "$0")/program_linux_view.sh"
build=$(cd "$1" && pwd)
export STRIP_PLAY_SECONDS=${2:-600}
out=$(mktemp)
start_figures "$build" "$build" strip_play_figures "$out" || exit 1
wait_for_line "$out" "measuring play" 60
pid=$(program_in_prefix "$build/wineprefix")
if [ -n "$pid" ]; then
    hz=$(getconf CLK_TCK)
    sleep 10
    t0=$(cpu_ticks "$pid"); s0=$(date +%s.%N)
    sleep 30
    t1=$(cpu_ticks "$pid"); s1=$(date +%s.%N)
    sleep 20
    rss1=$(status_kb "$pid" VmRSS)
    sleep $((STRIP_PLAY_SECONDS - 62))
    rss2=$(status_kb "$pid" VmRSS)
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
