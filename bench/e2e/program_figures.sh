#!/usr/bin/env bash
# Figures of quill24.exe under Wine on a 1024 x 768 screen against the
# simulator: start-up time and the Windows view of memory from
# program_figures.exe, the CPU used while connected and idle and the peak
# resident size from Linux (Wine does not report another process's times).
#   bench/e2e/program_figures.sh BUILD_DIR   (the Windows build tree)
set -u
. "$(dirname "$0")/program_linux_view.sh"
build=$(cd "$1" && pwd)
out=$(mktemp)
start_figures "$build" "$build" program_figures "$out" || exit 1
wait_for_line "$out" "measuring idle" 30
pid=$(program_in_prefix "$build/wineprefix")
if [ -n "$pid" ]; then
    hz=$(getconf CLK_TCK)
    t0=$(cpu_ticks "$pid"); s0=$(date +%s.%N)
    sleep 10
    t1=$(cpu_ticks "$pid"); s1=$(date +%s.%N)
    hwm=$(status_kb "$pid" VmHWM)
fi
wait "$runner"
grep -v "^measuring" "$out" | grep -v "CPU while"
rm -f "$out"
if [ -n "$pid" ]; then
    awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" -v hwm="$hwm" 'BEGIN {
        printf "CPU while connected and idle (Linux view): %.2f %% of one core over %.1f s\n",
               100 * (t1 - t0) / hz / (s1 - s0), s1 - s0
        printf "peak resident size (Linux view, Wine included): %.1f MB\n", hwm / 1024 }'
fi
